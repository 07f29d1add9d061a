#pragma once
// The event types of the structure tree and page control. Sender is the
// component that fires the event.

#include <functional>

class TdomElement;

using TVekNotifyEvent = std::function<void(void* Sender)>;
using TVekNotifyElementEvent = std::function<void(void* Sender, TdomElement* Element)>;
using TVekNotifyIndexEvent = std::function<void(void* Sender, int Index)>;

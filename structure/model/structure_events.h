#pragma once
// The event types of the structure tree, the page control and the
// structure display. Sender is the component that fires the event, by its
// own type.

#include <functional>

class TdomElement;

template <class TSender>
using TVekNotifyEvent = std::function<void(TSender& Sender)>;
template <class TSender>
using TVekNotifyElementEvent = std::function<void(TSender& Sender, TdomElement* Element)>;
template <class TSender>
using TVekNotifyIndexEvent = std::function<void(TSender& Sender, int Index)>;

#include "app/window_geometry.h"

#include <algorithm>

QRect VekFitIntoScreen(const QRect& bounds, const QRect& available) {
  if (available.isEmpty() || bounds.isEmpty()) return bounds;
  QRect r(bounds.topLeft(), QSize(std::min(bounds.width(), available.width()),
                                  std::min(bounds.height(), available.height())));
  if (r.right() > available.right()) r.moveRight(available.right());
  if (r.bottom() > available.bottom()) r.moveBottom(available.bottom());
  if (r.left() < available.left()) r.moveLeft(available.left());
  if (r.top() < available.top()) r.moveTop(available.top());
  return r;
}

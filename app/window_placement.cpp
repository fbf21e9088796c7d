#include "app/window_placement.h"

#include <algorithm>

namespace kursy {
namespace {

// The start of a span of the given length, moved as little as it must to lie in [first, end).
int FitStart(int start, int length, int first, int end) {
    return std::max(first, std::min(start, end - length));
}

}  // namespace

QRect FitInto(const QRect& outer, const QRect& available) {
    const int width = std::min(outer.width(), available.width());
    const int height = std::min(outer.height(), available.height());
    return {FitStart(outer.left(), width, available.left(), available.left() + available.width()),
            FitStart(outer.top(), height, available.top(), available.top() + available.height()),
            width, height};
}

}  // namespace kursy

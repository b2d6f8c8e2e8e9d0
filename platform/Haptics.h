#pragma once

#include <functional>

// Haptic feedback. The desktop has none, so by default an impact does nothing; a handler
// can be installed where a device (or a test) wants to see them.
namespace Haptics {
enum class Impact { light, medium, heavy };
using Handler = std::function<void(Impact)>;

void impact(Impact style);
// Replaces the handler; an empty handler restores the silent default.
void setHandler(Handler handler);
} // namespace Haptics

#pragma once

// How a model's loading switch changes: on, off, or the other way round.
enum class LoadingIndicatorOption { start, stop, toggle };

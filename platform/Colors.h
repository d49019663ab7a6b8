// Colours are written &H00BBGGRR& (blue, green, red bytes); &H800000nn& names system colour nn.
#pragma once

#include <QColor>
#include <cstdint>

namespace platform {

QColor ColorOf(uint32_t value);

}  // namespace platform

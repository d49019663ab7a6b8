/*
 * Builds the picture button's numbered errors, one factory to each number and its text; the text
 * is kept twice, as UTF-8 for what() and as the QString that Description() returns.
 */
#include "controls/ControlError.h"

ControlError::ControlError(int32_t number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description) {}

ControlError ControlError::Overflow() {
    return ControlError(6, QStringLiteral("Overflow"));
}

ControlError ControlError::InvalidPropertyValue() {
    return ControlError(380, QStringLiteral("Invalid property value"));
}

ControlError ControlError::SetNotSupportedAtRuntime() {
    return ControlError(382, QStringLiteral("Set not supported at runtime"));
}

ControlError ControlError::SetNotPermitted() {
    return ControlError(387, QStringLiteral("Set not permitted"));
}

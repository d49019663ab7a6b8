// A numbered error of the picture button, raised to whoever called the property.
#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>

class ControlError : public std::runtime_error {
  public:
    ControlError(int32_t number, const QString& description);

    int32_t Number() const { return number_; }
    QString Description() const { return description_; }

    // The standard errors, with the standard texts for their numbers.
    static ControlError Overflow();                  // 6
    static ControlError InvalidPropertyValue();      // 380
    static ControlError SetNotSupportedAtRuntime();  // 382
    static ControlError SetNotPermitted();           // 387

  private:
    int32_t number_;
    QString description_;
};

// What a step that can fail gives back: its value, or the problem that stopped it, told in
// Russian for the person at the keyboard ("base/a.txt: нет такого файла"). The tools and the
// libraries under them all report failure this way, so a caller never has to know which of
// several conventions a function follows.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace m1 {

// Why a step failed. Its text is whole: a caller prints it or puts it after its own words.
struct Problem {
    std::string text;
};

template <typename T = void>
class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    Result(Problem problem) : problem_(std::move(problem.text)) {}

    bool Ok() const { return value_.has_value(); }
    explicit operator bool() const { return Ok(); }

    // Only when Ok().
    const T& operator*() const& { return *value_; }
    T& operator*() & { return *value_; }
    T&& operator*() && { return std::move(*value_); }
    const T* operator->() const { return &*value_; }
    T* operator->() { return &*value_; }
    T ValueOr(T fallback) const& { return value_ ? *value_ : std::move(fallback); }
    T ValueOr(T fallback) && { return value_ ? std::move(*value_) : std::move(fallback); }

    // Empty when Ok().
    const std::string& ProblemText() const { return problem_; }
    // The same failure as a result of another type, for passing it up.
    Problem TakeProblem() { return Problem{std::move(problem_)}; }

  private:
    std::optional<T> value_;
    std::string problem_;
};

// A step that gives nothing back but may fail; `return {};` is success.
template <>
class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Problem problem) : failed_(true), problem_(std::move(problem.text)) {}

    bool Ok() const { return !failed_; }
    explicit operator bool() const { return Ok(); }

    const std::string& ProblemText() const { return problem_; }
    Problem TakeProblem() { return Problem{std::move(problem_)}; }

  private:
    bool failed_ = false;
    std::string problem_;
};

}  // namespace m1

// Errors of the component framework. Every one names what went wrong; a layout error also
// the line.
#pragma once

#include <stdexcept>
#include <string>

namespace pt::ui {

class UiError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Unknown property, or a value of the wrong kind for it.
class PropertyError : public UiError {
public:
    using UiError::UiError;
};

// A layout text that cannot be read or applied; what() reads "<source> line <n>: <reason>".
class LayoutError : public UiError {
public:
    LayoutError(const std::string& source, int line, const std::string& reason)
        : UiError(source + " line " + std::to_string(line) + ": " + reason), line_(line) {}
    int Line() const { return line_; }

private:
    int line_;
};

// A modal loop (or any loop run until something happens) that nothing can end.
class LoopStalledError : public UiError {
public:
    using UiError::UiError;
};

// Automation asked for something the form does not have or does not allow.
class AutomationError : public UiError {
public:
    using UiError::UiError;
};

}  // namespace pt::ui

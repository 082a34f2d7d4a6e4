// What the frame needs of the one blank form of the plug-in, and the class through which
// the form is made. The blank forms implement it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "include/pt_plugin.h"

namespace pt::plugin {

struct tScreenPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

class tSharedForm {
public:
    virtual ~tSharedForm() = default;

    // Shows a stored blank record text in the form's view-only blank, or the form empty
    // when there is no text.
    virtual void ShowBlankRecord(std::optional<std::string_view> record_text) = 0;
    virtual void Hide() = 0;
    // Screen position of the form's inner top-left corner.
    virtual tScreenPoint GetContentOrigin() = 0;
    // The form's window handle as the host sees it; creates the window when needed.
    virtual pt_handle GetWindowHandle() = 0;
};

class tFormClass {
public:
    virtual ~tFormClass() = default;
    // A new form without an owner.
    virtual std::unique_ptr<tSharedForm> Create() const = 0;
};

}  // namespace pt::plugin

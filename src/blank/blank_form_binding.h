// What a blank needs of the one shared blank form to show itself in it: the form binds one
// blank at a time, and a blank forwards its refreshes to the form only while it is the one
// shown. The blank forms implement this on top of the frame's shared form.
#pragma once

#include <cstdint>
#include <string>

#include "src/plugin/shared_form.h"

namespace pt::blank {

class tRMTBlank;

// A blank acts only on the form that is the plug-in's shared form at the time; a form
// unbinds its blank (BindBlank(nil)) before it is freed.
class tBlankForm : public plugin::tSharedForm {
public:
    // The blank the form is bound to, or nil.
    virtual tRMTBlank* CurrentBlank() const = 0;
    virtual bool IsVisible() const = 0;
    // Depth of the form's refresh brackets; above 0 while it fills its controls.
    virtual std::int32_t UpdateCount() const = 0;

    // Stores the fields of the blank bound before and unbinds it (SetForm(nil)), binds
    // `blank`, loads its fields and shows the form; nil unbinds and hides.
    virtual void BindBlank(tRMTBlank* blank) = 0;
    virtual void BlankShown(std::int32_t mode) = 0;
    virtual void RefreshViewAndMenu() = 0;
    virtual void ShowSourceSymbol() = 0;
    virtual void UpdateEnabledState() = 0;
    // Writes what the operator typed back into the bound blank.
    virtual void StoreFields() = 0;
    // What only a blank kind's own form shows (the account panel, the talk limit); a form
    // without such a view ignores them.
    virtual void SetBlankText(const std::string& /*text*/) {}
    virtual void ShowTalkInfo() {}
};

// The plug-in's shared form as a blank form; nil when there is none or it is of another kind.
tBlankForm* SharedBlankForm();

}  // namespace pt::blank

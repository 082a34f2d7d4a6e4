// TfmServiceMTF: the form of the service blank, the one shared form of the plug-in. It adds the
// service blank's fields to the base form: called numbers, channel, ordered date and time,
// the (hidden) ordered duration, service notes, talk information, maximum talk time and the
// free-text notes. Its layout "fmServiceMTF" is loaded over the base form's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "src/forms/custom_mtf_form.h"

namespace pt::service {
class tServiceMTF;
}  // namespace pt::service

namespace pt::ui {
class ComboBox;
class Edit;
class ListBox;
class MaskEdit;
class Memo;
}  // namespace pt::ui

namespace pt::forms {

class TfmServiceMTF : public TfmCustomMTF {
public:
    explicit TfmServiceMTF(std::unique_ptr<ui::Application> app);

    void FormCreate() override;

    // ---- Overridden form operations (each runs the base first) ----
    void LoadFields() override;
    void ResetFields() override;
    void StoreFields() override;
    void UpdateMenu() override;
    void UpdateEnabledState() override;

    // ---- Added form operations, in slot order ----
    void SetBlankText(const std::string& text) override;
    virtual void GetBlankText(std::string& text);
    void ShowTalkInfo() override;

    // ---- Components ----
    ui::Panel* pnlCalledParty = nullptr;
    ui::Label* lblCallingParty = nullptr;
    ui::Panel* Panel1 = nullptr;
    ui::Label* Label5 = nullptr;
    ui::Edit* edDestPhones = nullptr;
    ui::Label* lblChannel = nullptr;
    ui::ComboBox* cmbChannel = nullptr;
    ui::Panel* pnlServices = nullptr;
    ui::Label* Label10 = nullptr;
    ui::Panel* Panel5 = nullptr;
    ui::Label* Label12 = nullptr;
    ui::Label* Label13 = nullptr;
    ui::Label* Label14 = nullptr;
    ui::MaskEdit* meOrderDate = nullptr;
    ui::MaskEdit* meOrderTime = nullptr;
    ui::MaskEdit* meZakDur = nullptr;
    ui::GroupBox* GroupBox1 = nullptr;
    ui::ListBox* lbxSLNotes = nullptr;
    ui::Panel* pnlPayment = nullptr;
    ui::Label* Label16 = nullptr;
    ui::Panel* Panel8 = nullptr;
    ui::Label* lblTalkInfo = nullptr;
    ui::Label* lblTalkDate = nullptr;
    ui::Panel* Panel9 = nullptr;
    ui::Label* lblMaxDuration = nullptr;
    ui::Panel* pnlAddFields = nullptr;
    ui::Panel* pnlText = nullptr;
    ui::GroupBox* GroupBox3 = nullptr;
    ui::Memo* mmNotes = nullptr;

protected:
    // The bound blank as a service blank; nil without one (or of another kind).
    service::tServiceMTF* ServiceBlank() const;

    void FormKeyDown(ui::Key& key, ui::ShiftState shift) override;

    // Exit hooks.
    void edDestPhonesExit(ui::WinControl& control, std::int32_t reason, ui::WinControl*& next);
    void meOrderDateExit(ui::WinControl& control, std::int32_t reason, ui::WinControl*& next);
    // Events.
    void cmbChannelDropDown();
    void meOrderDateKeyDown(ui::WinControl& control, ui::Key& key, ui::ShiftState shift);
    void lbxSLNotesEnter();
    void lbxSLNotesExit();
    void lbxSLNotesKeyDown(ui::Key& key, ui::ShiftState shift);

    // Helpers.
    // The talk labels for a talk of `talk_seconds` begun at `start_time` (empty below 1 s).
    void ShowTalkLabels(std::int32_t talk_seconds, double start_time);
    // Copies the controls straight into the blank's fields (no setters but the one a channel
    // chosen without a number needs, which runs last); the called numbers too when asked.
    void CopyFieldsToBlank(service::tServiceMTF& blank, bool with_phones);
    // The check list of the note catalogue over the notes list; stores the confirmed choice.
    void ChooseNotes();
    // Backspace on a selected note: drops it and stores the rest.
    void DeleteSelectedNote();

    // ---- Field ----
    std::string BlankText;
};

// The form class the service payment type registers.
const plugin::tFormClass& ServiceMTFFormClass();

}  // namespace pt::forms

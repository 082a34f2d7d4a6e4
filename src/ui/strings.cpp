/*
 * Wraps a string list so that edits report through Changed, which calls the owner's callback or,
 * inside an update bracket, only marks it pending. Brackets nest by count. The EndUpdate that
 * brings the count to zero makes one call for all the edits held back.
 */
#include "src/ui/strings.h"

namespace pt::ui {

std::vector<std::string> Strings::ToVector() const {
    std::vector<std::string> out;
    out.reserve(std::size_t(Count()));
    for (const auto& item : list_.Items()) out.push_back(item.text);
    return out;
}

int Strings::Add(std::string text, std::intptr_t object) {
    const int index = list_.Add(std::move(text), object);
    Changed();
    return index;
}

void Strings::Insert(int index, std::string text, std::intptr_t object) {
    list_.Insert(index, std::move(text), object);
    Changed();
}

void Strings::Delete(int index) {
    list_.Delete(index);
    Changed();
}

void Strings::Clear() {
    list_.Clear();
    Changed();
}

void Strings::Set(int index, std::string text) {
    if (list_.Sorted()) {
        // Replacing a line of a sorted list moves it to its place; the object goes along.
        const std::intptr_t object = list_.Object(index);
        list_.Delete(index);
        list_.Add(std::move(text), object);
    } else {
        list_.Set(index, std::move(text));
    }
    Changed();
}

void Strings::SetObject(int index, std::intptr_t object) {
    list_.SetObject(index, object);
    Changed();
}

void Strings::SetText(std::string_view text) {
    list_.SetText(text);
    Changed();
}

void Strings::Assign(const std::vector<std::string>& lines) {
    list_.Clear();
    // Fills list_ directly rather than through Add, so a whole assignment gives one notification.
    for (const auto& line : lines) list_.Add(line);
    Changed();
}

void Strings::Assign(const base::StringList& list) {
    list_.Clear();
    for (const auto& item : list.Items()) list_.Add(item.text, item.object);
    Changed();
}

void Strings::SetSorted(bool sorted) {
    if (sorted == list_.Sorted()) return;
    list_.SetSorted(sorted);
    Changed();
}

void Strings::EndUpdate() {
    // An EndUpdate without a BeginUpdate is ignored, so the count stays at zero or above.
    if (updateCount_ == 0) return;
    if (--updateCount_ == 0 && pending_) {
        // Cleared before the call, so that a change the callback makes in a bracket of its own can
        // be marked afresh.
        pending_ = false;
        if (onChange_) onChange_();
    }
}

void Strings::Changed() {
    if (updateCount_ > 0) {
        pending_ = true;
        return;
    }
    if (onChange_) onChange_();
}

}  // namespace pt::ui

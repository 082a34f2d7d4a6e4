// The string lists of controls (Items, Lines, Tabs): base::StringList with a change
// notification that the owning control uses to keep its selection and display in step,
// and an update bracket that holds the notification back until the last EndUpdate.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "src/base/string_list.h"

namespace pt::ui {

class Strings {
public:
    int Count() const { return list_.Count(); }
    bool Empty() const { return list_.Empty(); }
    const std::string& Get(int index) const { return list_.Get(index); }
    const std::string& operator[](int index) const { return list_.Get(index); }
    std::intptr_t Object(int index) const { return list_.Object(index); }
    int IndexOf(std::string_view text) const { return list_.IndexOf(text); }
    // Lines joined, each followed by CR LF.
    std::string Text() const { return list_.Text(); }
    std::vector<std::string> ToVector() const;
    const base::StringList& List() const { return list_; }
    bool Sorted() const { return list_.Sorted(); }

    int Add(std::string text, std::intptr_t object = 0);
    void Insert(int index, std::string text, std::intptr_t object = 0);
    void Delete(int index);
    void Clear();
    void Set(int index, std::string text);
    void SetObject(int index, std::intptr_t object);
    void SetText(std::string_view text);
    void Assign(const std::vector<std::string>& lines);
    void Assign(const base::StringList& list);
    void SetSorted(bool sorted);

    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    // Called after every change (or once at the end of an update bracket).
    void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

private:
    void Changed();

    base::StringList list_;
    std::function<void()> onChange_;
    int updateCount_ = 0;
    bool pending_ = false;
};

}  // namespace pt::ui

// ListView: a report list; what the forms need of it is its columns (a caption and a
// width each). Columns is the list of captions; widths follow by index (default 50).
#pragma once

#include <vector>

#include "src/ui/strings.h"
#include "src/ui/win_control.h"

namespace pt::ui {

class ListView : public WinControl {
public:
    explicit ListView(Component* owner);

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    Strings& Columns() { return columns_; }
    const Strings& Columns() const { return columns_; }
    int ColumnWidth(int index) const;
    void SetColumnWidth(int index, int width);

private:
    Strings columns_;
    std::vector<int> widths_;
};

}  // namespace pt::ui

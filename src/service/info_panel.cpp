#include "src/service/info_panel.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "src/base/string_list.h"
#include "src/base/win1251.h"
#include "src/base/html_text.h"
#include "src/service/info_placeholder.h"

namespace pt::service {

namespace {

// The name=value lines of one build, kept as a name=value list would keep them (a new name
// is appended, a known one replaced in place, an empty value removes the line) but found
// by a hash, so a template with thousands of placeholders stays linear.
class tFieldCollector {
public:
    void Set(std::string_view name, std::string value) {
        std::string key = base::UpperCase(name);
        const auto found = index_.find(key);
        if (value.empty()) {
            if (found == index_.end()) return;
            entries_[found->second].live = false;
            index_.erase(found);
        } else if (found != index_.end()) {
            Entry& entry = entries_[found->second];
            entry.name = name;
            entry.value = std::move(value);
        } else {
            index_.emplace(std::move(key), entries_.size());
            entries_.push_back({std::string(name), std::move(value), true});
        }
    }

    void MoveTo(base::StringList& list) {
        list.Clear();
        for (Entry& entry : entries_) {
            if (entry.live) list.Add(entry.name + "=" + entry.value);
        }
    }

private:
    struct Entry {
        std::string name;
        std::string value;
        bool live = true;
    };
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};

tInfoFieldValue SafeLookup(const tInfoValueLookup& lookup, std::string_view name, std::string_view format) {
    try {
        return lookup(name, format);
    } catch (...) {
        // A value that cannot be computed shows as empty; the page goes on.
        return {};
    }
}

template <class Visit>
std::string Substitute(std::string_view text, Visit&& visit) {
    std::string page;
    page.reserve(text.size());
    std::size_t pos = 0;
    while (const std::optional<tInfoPlaceholder> found = FindInfoPlaceholder(text, pos)) {
        page.append(text.substr(pos, found->Begin - pos));
        visit(*found, page);
        pos = found->End;
    }
    page.append(text.substr(pos));
    return page;
}

// The first line of each name, by upper-cased name; lines without "=" have no name.
std::unordered_map<std::string, std::string_view> IndexByName(const base::StringList& values) {
    std::unordered_map<std::string, std::string_view> index;
    for (const base::StringList::Item& item : values.Items()) {
        const std::string_view line = item.text;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        index.emplace(base::UpperCase(line.substr(0, eq)), line.substr(eq + 1));
    }
    return index;
}

}  // namespace

std::string FillInfoTemplate(std::string_view text, const tInfoValueLookup& lookup, base::StringList& values) {
    tFieldCollector fields;
    std::string page = Substitute(text, [&](const tInfoPlaceholder& placeholder, std::string& out) {
        tInfoFieldValue value = SafeLookup(lookup, placeholder.Name, placeholder.Format);
        out.append(value.Html);
        fields.Set(placeholder.Name, std::move(value.Text));
    });
    fields.MoveTo(values);
    return page;
}

std::string FillInfoTemplateFromValues(std::string_view text, const base::StringList& values) {
    const std::unordered_map<std::string, std::string_view> index = IndexByName(values);
    return Substitute(text, [&](const tInfoPlaceholder& placeholder, std::string& out) {
        const auto found = index.find(base::UpperCase(placeholder.Name));
        if (found != index.end()) out.append(base::EscapeHtmlText(found->second));
    });
}

}  // namespace pt::service

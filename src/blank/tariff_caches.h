// The answer caches of the tariff session: the inputs and answer of the last successful
// limit query and of the last successful call price query. A cache is keyed by the
// query's argument; the key -1 marks it empty, so a query with the argument -1 is never
// answered from it.
#pragma once

#include <cstdint>
#include <string>

namespace pt::blank {

struct tLimitQuery {
    std::int32_t Argument = -1;
    double Time = 0;  // to the middle of the minute
    std::string Notes;
    std::string Number;
    std::int32_t FirstValue = 0;
    std::int32_t SecondValue = 0;
    bool operator==(const tLimitQuery&) const = default;
};

struct tPriceQuery {
    std::int32_t Argument = -1;
    double Time = 0;  // to the middle of the minute
    std::string Notes;
    std::string Number;
    std::int32_t FirstValue = 0;
    std::int32_t SecondValue = 0;
    std::int32_t Duration = 0;
    bool operator==(const tPriceQuery&) const = default;
};

template <class Query, class Answer>
class tAnswerCache {
public:
    static constexpr std::int32_t kEmptyKey = -1;

    std::int32_t Key() const { return Query_.Argument; }
    bool Empty() const { return Key() == kEmptyKey; }
    void Clear() { Query_ = Query{}; }

    // The cached answer when every input equals the cached one.
    bool Find(const Query& query, Answer& answer) const {
        if (Empty() || !(Query_ == query)) return false;
        answer = Answer_;
        return true;
    }
    void Store(const Query& query, Answer answer) {
        Query_ = query;
        Answer_ = answer;
    }

private:
    Query Query_;
    Answer Answer_{};
};

using tLimitCache = tAnswerCache<tLimitQuery, std::int32_t>;
using tPriceCache = tAnswerCache<tPriceQuery, std::int64_t>;

}  // namespace pt::blank

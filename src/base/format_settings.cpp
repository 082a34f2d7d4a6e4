/*
 * Fills in the conventions that need Windows-1251 text and hands out one shared set of them. The
 * remaining fields get their values from the initialisers in the class.
 */
#include "src/base/format_settings.h"

#include "src/base/cp1251_literal.h"

namespace pt::base {

// With these, 5 March 2024 in the long date pattern reads "5 Март 2024 г.". The order of the names
// matters: FormatDateTime indexes them by month less one and by DayOfWeek less one.
FormatSettings::FormatSettings()
    : LongDateFormat("d mmmm yyyy \"г.\""_w1251),
      ShortMonthNames{std::string("янв"_w1251), std::string("фев"_w1251), std::string("мар"_w1251),
                      std::string("апр"_w1251), std::string("май"_w1251), std::string("июн"_w1251),
                      std::string("июл"_w1251), std::string("авг"_w1251), std::string("сен"_w1251),
                      std::string("окт"_w1251), std::string("ноя"_w1251), std::string("дек"_w1251)},
      LongMonthNames{std::string("Январь"_w1251), std::string("Февраль"_w1251), std::string("Март"_w1251),
                     std::string("Апрель"_w1251), std::string("Май"_w1251), std::string("Июнь"_w1251),
                     std::string("Июль"_w1251), std::string("Август"_w1251), std::string("Сентябрь"_w1251),
                     std::string("Октябрь"_w1251), std::string("Ноябрь"_w1251), std::string("Декабрь"_w1251)},
      ShortDayNames{std::string("Вс"_w1251), std::string("Пн"_w1251), std::string("Вт"_w1251),
                    std::string("Ср"_w1251), std::string("Чт"_w1251), std::string("Пт"_w1251),
                    std::string("Сб"_w1251)},
      LongDayNames{std::string("воскресенье"_w1251), std::string("понедельник"_w1251),
                   std::string("вторник"_w1251), std::string("среда"_w1251), std::string("четверг"_w1251),
                   std::string("пятница"_w1251), std::string("суббота"_w1251)} {}

const FormatSettings& DefaultFormatSettings() {
    // Built on the first call, and only once even when threads meet here; the reference stays
    // valid until the program exits.
    static const FormatSettings settings;
    return settings;
}

}  // namespace pt::base

/*
 * Keeps the numbered interface texts in one module-level array, text n in slot n - 1. A sparse
 * list of built-in texts fills the array on first use; setting a text overwrites one slot, and a
 * reset copies the built-in texts over all the slots again. Readers get references into the array
 * itself and nothing here takes a lock, so changes to the texts must not overlap with reads on
 * other threads.
 */
#include "src/support/message_table.h"

#include <array>

#include "src/base/cp1251_literal.h"

namespace pt::support {
namespace {

using Table = std::array<std::string, kMessageCount>;

struct DefaultText {
    int index;
    std::string_view text;
};

// The numbering has gaps (15 to 49 and 95 to 99), so an entry's position is not its index and
// lookups must compare the index field.
constexpr DefaultText kDefaults[] = {
    {1, "Кредит"_w1251},
    {2, "--Вызывающая сторона----"_w1251},
    {3, " Стоим.заказа: "_w1251},
    {4, " Макс.длит.: "_w1251},
    {5, "неогр."_w1251},
    {6, "%4d:%2.2dс."_w1251},
    {7, "  Разговор "_w1251},
    {8, "%4d:%2.2dс."_w1251},
    {9, "АКТИВЕН"_w1251},
    {10, "ПРОСМОТР"_w1251},
    {11, "ДЕБЕТ"_w1251},
    {12, "КРЕДИТ"_w1251},
    {13, "БЕЗЛИМИТ"_w1251},
    {14, "Обычный,Парольный,Служебный,Государ.,Вне_очереди"_w1251},
    {50, "ВНИМАНИЕ !"_w1251},
    {51, "ОШИБКА !!"_w1251},
    {52, "Информация"_w1251},
    {53, "Подтвердите .."_w1251},
    {54, "Да"_w1251},
    {55, "Нет"_w1251},
    {56, "OK"_w1251},
    {57, "Отмена"_w1251},
    {58, "&Справка"_w1251},
    {59, "Справка не доступна"_w1251},
    {60, "Помощь"_w1251},
    {61, "Прервать"_w1251},
    {62, "Повтор"_w1251},
    {63, "Пропустить"_w1251},
    {64, "Все"_w1251},
    {65, "Нет для всех"_w1251},
    {66, "Да для всех"_w1251},
    {67, "Авторизация"_w1251},
    {68, "Введите необходимые параметры авторизации."_w1251},
    {69, "Ответить"_w1251},
    {70, "Вызвать"_w1251},
    {71, "РМТ"_w1251},
    {72, "Оператор"_w1251},
    {73, "Громкость"_w1251},
    {74, "Системная ошибка"_w1251},
    {75, "Неизвестная функция"_w1251},
    {76, "Функция не реализована"_w1251},
    {77, "Неверные параметры функции"_w1251},
    {78, "Подсистема тарификации не инициализирована"_w1251},
    {79, "Истек тайм-аут ожидания завершения операции"_w1251},
    {80, "Нет данных"_w1251},
    {81, "Неудалось открыть ключ настроек VTarDLL"_w1251},
    {82, "Ошибка при чтении ключа настроек VTarDLL"_w1251},
    {83, "Неизвестная ошибка. Error: %d(0x%x)"_w1251},
    {84, "Подсистема тарификации уже инициализирована"_w1251},
    {85, "Неудалось открыть ключ настроек драйвера"_w1251},
    {86, "Ошибка при чтении ключа настроек драйвера"_w1251},
    {87, "Неудалось загрузить TarDLL"_w1251},
    {88, "Неверный формат TarDLL"_w1251},
    {89, "Неудалось загрузить драйвер"_w1251},
    {90, "Неверный формат драйвера"_w1251},
    {91, "Ошибка при обращении к очереди драйвера"_w1251},
    {92, "Ошибка при обращении к очереди TarDLL"_w1251},
    {93, "Неизвестная ошибка VtarDLL. Error: %d(0x%x)"_w1251},
    {94, "Неизвестная ошибка тарификации! Индекс базы %d. Код: %d(0x%x)"_w1251},
    {100, "Конференц-связь"_w1251},
};

bool InRange(int index) { return index >= 1 && index <= kMessageCount; }

// Writes every slot, listed or not: index 15 has no default and becomes empty, so a text set there
// earlier does not survive a reset. It must not call TheTable, because it also runs inside the
// initializer of that function's static.
void FillDefaults(Table& table) {
    for (int index = 1; index <= kMessageCount; ++index)
        table[std::size_t(index - 1)] = std::string(DefaultMessageText(index));
}

// Filled with the defaults on first use, so no other module's start-up can see it unfilled.
Table& TheTable() {
    static Table table = [] {
        Table t;
        FillDefaults(t);
        return t;
    }();
    return table;
}

}  // namespace

// Searches from the start, so if an index were listed twice the first entry would win.
std::string_view DefaultMessageText(int index) {
    for (const DefaultText& entry : kDefaults)
        if (entry.index == index) return entry.text;
    return {};
}

// The reference follows later changes to the slot, so copy the text to keep it across a set, reset
// or release. An index out of range gets a static empty string, which keeps the reference valid in
// that case too.
const std::string& MessageText(int index) {
    static const std::string kEmpty;
    return InRange(index) ? TheTable()[std::size_t(index - 1)] : kEmpty;
}

void SetMessageText(int index, std::string text) {
    if (InRange(index)) TheTable()[std::size_t(index - 1)] = std::move(text);
}

void ResetMessageTable() { FillDefaults(TheTable()); }

void ReleaseMessageTable() {
    // The swap hands the old buffer to a temporary that frees it at once, which clear() would not
    // be bound to do. The slots stay usable and read as empty until they are filled again.
    for (std::string& text : TheTable()) std::string().swap(text);
}

}  // namespace pt::support

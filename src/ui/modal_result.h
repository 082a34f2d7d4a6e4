// Results a modal form closes with.
#pragma once

namespace pt::ui {

// Gives each way a modal form can close its own integer, with 0 meaning that no result has been
// set.
inline constexpr int MR_NONE = 0;
inline constexpr int MR_OK = 1;
inline constexpr int MR_CANCEL = 2;
inline constexpr int MR_ABORT = 3;
inline constexpr int MR_RETRY = 4;
inline constexpr int MR_IGNORE = 5;
inline constexpr int MR_YES = 6;
inline constexpr int MR_NO = 7;
inline constexpr int MR_ALL = 8;
inline constexpr int MR_NO_TO_ALL = 9;
inline constexpr int MR_YES_TO_ALL = 10;

}  // namespace pt::ui

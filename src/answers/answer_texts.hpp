#pragma once
// The screen texts of the answer readers: the prompt, the reply-line read, the
// refusal messages and the OPTIONS and LIMITS listings, each written exactly as the
// user sees it and checked against its items at build time.

#include "console/format_text.hpp"

namespace acrewise::answers {

// Refusals of a reply line by the numeric answer reader. The two "Not enough values"
// texts show the same line.
inline constexpr auto fmt_not_enough_values =
    console::format_text<"(' Not enough values entered.  Please re-enter your data')">;
inline constexpr auto fmt_not_enough_values_after_number = console::format_text<
    "(' Not enough values entered.  Please re-enter',                   ' your data')">;
inline constexpr auto fmt_invalid_entry = console::format_text<
    "(' Invalid entry.  Please retype from the',                        ' beginning.')">;
// Reply keywords.
inline constexpr auto fmt_incorrect_data = console::format_text<"(' Incorrect or invalid data.')">;
inline constexpr auto fmt_option_not_available =
    console::format_text<"(' That option is not available. Please enter data as re',  'quested.')">;
inline constexpr auto fmt_continue_entering =
    console::format_text<"(' Please continue entering data as requested.')">;
// Numbers out of their limits.
inline constexpr auto fmt_limits_for_variable =
    console::format_text<"(' Limits for variable ', I2, ': ', F16.4, '  - ',             F16.4 )">;
inline constexpr auto fmt_reenter_line =
    console::format_text<"(' Please reenter the previous line of data.')">;
// The OPTIONS listing of the numeric answer reader, a line per option.
inline constexpr auto fmt_options_heading = console::format_text<"(' Options:' )">;
inline constexpr auto fmt_option_help = console::format_text<"('   HELP')">;
inline constexpr auto fmt_option_empty_line = console::format_text<"('   <CR>')">;
inline constexpr auto fmt_option_stop = console::format_text<"('   STOP')">;
inline constexpr auto fmt_option_restart = console::format_text<"('   RESTART')">;
inline constexpr auto fmt_option_repeat = console::format_text<"('   REPEAT')">;
inline constexpr auto fmt_option_back = console::format_text<"('   BACK')">;
inline constexpr auto fmt_option_help2 = console::format_text<"('   HELP2')">;
inline constexpr auto fmt_option_run = console::format_text<"('   RUN')">;
inline constexpr auto fmt_option_options = console::format_text<"('   OPTIONS')">;
inline constexpr auto fmt_option_limits = console::format_text<"('   LIMITS')">;
// The LIMITS listing: a two-line heading, then a row per wanted number.
inline constexpr auto fmt_limits_heading = console::format_text<
    "(                                                           ' Variable                Lower             Upper',/,             '                        Limits            Limits')">;
inline constexpr auto fmt_limits_row = console::format_text<"(4X, I2, 10X, F16.5, 3X, F16.5)">;
// The OPTIONS listing of the menu word reader: a line per word, then two empty lines.
inline constexpr auto fmt_menu_options_heading = console::format_text<"(' Options:')">;
inline constexpr auto fmt_menu_option_word = console::format_text<"(4X, A4)">;
inline constexpr auto fmt_menu_options_end = console::format_text<"(1X, /)">;
// The prompt " ." leaves the cursor behind the full stop; the answer is typed there.
inline constexpr auto fmt_prompt = console::format_text<"(A\\)">;
inline constexpr auto fmt_reply_line = console::format_text<"(A80)">;

}  // namespace acrewise::answers

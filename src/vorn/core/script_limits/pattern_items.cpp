#include "vorn/core/script_limits/pattern_items.h"

#include <cctype>

namespace Vorn::PatternCost {

using namespace Detail;

bool searchesPlainly(std::string_view pattern)
{
    constexpr std::string_view Specials = "^$*+?.([%-";
    return upToFirstZero(pattern).find_first_of(Specials) == std::string_view::npos;
}

bool matchesClass(unsigned char c, unsigned char classLetter)
{
    bool holds = false;
    switch (std::tolower(classLetter)) {
    case 'a':
        holds = std::isalpha(c);
        break;
    case 'c':
        holds = std::iscntrl(c);
        break;
    case 'd':
        holds = std::isdigit(c);
        break;
    case 'l':
        holds = std::islower(c);
        break;
    case 'p':
        holds = std::ispunct(c);
        break;
    case 's':
        holds = std::isspace(c);
        break;
    case 'u':
        holds = std::isupper(c);
        break;
    case 'w':
        holds = std::isalnum(c);
        break;
    case 'x':
        holds = std::isxdigit(c);
        break;
    case 'z':
        holds = c == 0;
        break;
    default:
        return classLetter == c;
    }
    return std::isupper(classLetter) ? !holds : holds;
}

}  // namespace Vorn::PatternCost

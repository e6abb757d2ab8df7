// Player names: A-Z, 0-9, space, '.' and '-', 3 to 12 of them, no space at either end.
#include "server/names.h"

// Raises a-z to upper case, then checks the characters, the length and the ends in that order,
// writing *name only on success and *error only on failure.
bool normalise_name(const std::string &given, std::string *name, std::string *error) {
    std::string out;
    for (unsigned char c : given) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<unsigned char>(c - 'a' + 'A');
        const bool drawn = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '.' || c == '-';
        if (!drawn) {
            *error = "a name holds only A-Z, 0-9, space, '.' and '-'";
            return false;
        }
        out += static_cast<char>(c);
    }
    // Only ASCII got this far, so bytes equal characters; front() and back() below rely on out not
    // being empty.
    if (out.size() < 3 || out.size() > 12) {
        *error = "a name is 3 to 12 characters long";
        return false;
    }
    if (out.front() == ' ' || out.back() == ' ') {
        *error = "a name neither starts nor ends with a space";
        return false;
    }
    *name = out;
    return true;
}

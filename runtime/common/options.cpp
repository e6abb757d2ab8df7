// The one command-line form: option names, their values and the refusals.
#include "runtime/common/options.h"
#include <string.h>
#include "runtime/common/message.h"

// Takes one option per call: the argument up to its first '=' must equal a listed name in full, so
// shortened names are refused.
int32_t next_option(int argc, const char *const *argv, int *i, const OptionName *names, size_t count, size_t *which,
                    const char **value, char *message, size_t size) {
    const char *arg = argv[*i];
    const char *equals = strchr(arg, '=');
    // "--out=a=b" gives the name "--out" and the value "a=b".
    const size_t length = equals ? static_cast<size_t>(equals - arg) : strlen(arg);
    const OptionName *found = nullptr;
    for (size_t k = 0; k < count && strncmp(arg, "--", 2) == 0; ++k) {
        if (strlen(names[k].name) == length && strncmp(names[k].name, arg, length) == 0) {
            found = &names[k];
            *which = k;
        }
    }
    if (!found)
        return fail(message, size, "unknown option '%s' (try --help)", arg);
    *value = nullptr;
    if (!found->takes_value) {
        if (equals)
            return fail(message, size, "%s takes no value", found->name);
        return 1;
    }
    // The next argument is taken whatever it looks like: in "--out --fast", "--fast" becomes the
    // value of --out.
    if (equals) {
        *value = equals + 1;
    } else if (*i + 1 < argc) {
        *value = argv[++*i];
    } else {
        return fail(message, size, "%s needs a value (try --help)", found->name);
    }
    // Both "--out=" and an empty next argument end here.
    if ((*value)[0] == '\0')
        return fail(message, size, "%s needs a non-empty value", found->name);
    return 1;
}

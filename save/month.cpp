// Three-letter month names for the ranking's date stamp.
#include "save/save.h"
#include <string.h>

const char *month_abbrev(int32_t month) {
    static char text[4];
    const char *name;
    switch (month) {
    case 0: name = "JAN"; break;
    case 1: name = "FEB"; break;
    case 2: name = "MAR"; break;
    case 3: name = "APR"; break;
    case 4: name = "MAY"; break;
    case 5: name = "JUN"; break;
    case 6: name = "JUL"; break;
    case 7: name = "AUG"; break;
    case 8: name = "SPT"; break; // stored rankings carry this spelling
    case 9: name = "OCT"; break;
    case 10: name = "NOV"; break;
    default: name = "DEC"; break; // also any month out of range
    }
    memcpy(text, name, 4);
    return text;
}

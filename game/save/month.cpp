// Three-letter month names for the ranking's date stamp.
#include "game/save/save.h"

const char *month_abbrev(int32_t month) {
    switch (month) {
    case 0: return "JAN";
    case 1: return "FEB";
    case 2: return "MAR";
    case 3: return "APR";
    case 4: return "MAY";
    case 5: return "JUN";
    case 6: return "JUL";
    case 7: return "AUG";
    case 8: return "SPT"; // stored rankings carry this spelling
    case 9: return "OCT";
    case 10: return "NOV";
    default: return "DEC"; // also any month out of range
    }
}

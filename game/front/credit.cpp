// The two lines of the credit notice under the title.
#include "game/front/front.h"

const char CREDIT_LINE_TOP[CREDIT_LINE_SIZE] = "COPYRIGHT 2026 TALVEN TEAM.";
const char CREDIT_LINE_BOTTOM[CREDIT_LINE_SIZE] = "MADE WITH CARE FOR THE SEAS";

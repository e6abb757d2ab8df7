// Failed saves told to the player: once each, in the front end's own words.
#pragma once
#include <stdint.h>

// Listens to every save of the module's files from now on: each failed one (and a saved file
// refused at start) calls say once with its reason. Replaces any listener before it.
void save_report_listen(void (*say)(const char *reason));

// How many saves failed since save_report_listen.
int32_t save_report_failures(void);

// Saves told to the front end: each file written, and each failed save once, in the front end's own words.
#pragma once
#include <stdint.h>

// Listens to every save of the module's files from now on: each failed one (and a saved file
// refused at start) calls say once with its reason. Replaces any listener before it.
void save_report_listen(void (*say)(const char *reason));

// Calls written after every save that replaced one of the files (from now on, across listeners):
// the way a front end learns that a saved file changed. Null for none.
void save_report_on_written(void (*written)(void));

// How many saves failed since save_report_listen.
int32_t save_report_failures(void);

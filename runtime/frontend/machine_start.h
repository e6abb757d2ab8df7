// The one start-up of the machine every front end runs: assets installed, the core reset, the game started.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "runtime/audio/audio.h"
#include "runtime/core/runtime.h"

// The built-in assets, then a folder's replacements when one is given (null: none). 0 with a message
// when the folder's files are refused.
int32_t machine_install_assets(const char *assets_dir, char *message, size_t size);

// The machine at power-on with the linked game started: the core reset (the installed sheets,
// palette and demo data kept), its sound routed (null: silent), the host calls recorded from the
// start when asked, and the module's init run. Returns init's result.
int32_t machine_start(const RtSound *sound, int32_t record_calls);

// The same with the sound going to a mixer of the front end's own, silenced first.
int32_t machine_start_mixer(AudioMixer *mixer, int32_t record_calls);

// Installing the assets and starting the machine with the linked game, for every front end.
#include "runtime/frontend/machine_start.h"
#include "runtime/assets/assets.h"
#include "runtime/core/linked_module.h"

int32_t machine_install_assets(const char *assets_dir, char *message, size_t size) {
    assets_install_builtin();
    return !assets_dir || assets_install_dir(assets_dir, message, size);
}

int32_t machine_start(const RtSound *sound, int32_t record_calls) {
    rt_reset();
    rt_set_sound(sound);
    rt_set_recording(record_calls);
    return rt_start(&kLinkedGame);
}

int32_t machine_start_mixer(AudioMixer *mixer, int32_t record_calls) {
    audio_reset(mixer);
    const RtSound sound = audio_rt_sound(mixer);
    return machine_start(&sound, record_calls);
}

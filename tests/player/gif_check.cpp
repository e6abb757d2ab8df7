// Checks an F9 capture: `gif_check FILE.gif FRAMES` - twice the screen's size, and its images'
// delays add up to FRAMES frames at 60 a second, so it plays the seconds that were recorded.
#include <gif_lib.h>
#include <stdio.h>
#include <stdlib.h>
#include "runtime/core/runtime.h"
#include "runtime/image/image.h"

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: gif_check FILE.gif FRAMES\n");
        return 2;
    }
    const long frames = strtol(argv[2], nullptr, 10);
    int error = 0;
    GifFileType *gif = DGifOpenFileName(argv[1], &error);
    if (!gif || DGifSlurp(gif) != GIF_OK) {
        fprintf(stderr, "gif_check: cannot read %s: %s\n", argv[1], GifErrorString(gif ? gif->Error : error));
        return 1;
    }
    long total = 0, want = 0;
    for (int i = 0; i < gif->ImageCount; ++i) {
        GraphicsControlBlock gcb;
        if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK)
            total += gcb.DelayTime;
    }
    for (long i = 0; i < frames; ++i)
        want += image_gif_delay_cs(static_cast<int32_t>(i));
    const int w = gif->SWidth, h = gif->SHeight, images = gif->ImageCount;
    DGifCloseFile(gif, &error);
    if (w != RT_SCREEN_W * 2 || h != RT_SCREEN_H * 2) {
        fprintf(stderr, "gif_check: %s is %d x %d, not twice the screen\n", argv[1], w, h);
        return 1;
    }
    if (frames < 1 || total != want) {
        fprintf(stderr,
                "gif_check: %s plays %ld hundredths of a second, %ld frames need %ld\n",
                argv[1],
                total,
                frames,
                want);
        return 1;
    }
    printf("gif_check: %s: %d images, %.2f s for %ld frames\n", argv[1], images, total / 100.0, frames);
    return 0;
}

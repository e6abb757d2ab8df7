// Checks an F9 capture: `gif_check FILE.gif FRAMES` - twice the screen's size, at most one image
// for every second frame, none but the last shown for under 3 hundredths (which browsers would
// stretch to a tenth), and its images' delays add up to FRAMES frames at 60 a second, so it plays
// the seconds that were recorded.
#include <gif_lib.h>
#include <stdio.h>
#include <stdlib.h>
#include "runtime/core/runtime.h"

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
    long total = 0;
    int short_image = -1; // the first image but the last shown for under 3 hundredths
    for (int i = 0; i < gif->ImageCount; ++i) {
        GraphicsControlBlock gcb;
        if (DGifSavedExtensionToGCB(gif, i, &gcb) != GIF_OK)
            continue;
        total += gcb.DelayTime;
        if (gcb.DelayTime < 3 && i + 1 < gif->ImageCount && short_image < 0)
            short_image = i;
    }
    const long want = frames * 100 / RT_FRAME_RATE; // rounded down to the hundredth
    const int w = gif->SWidth, h = gif->SHeight, images = gif->ImageCount;
    DGifCloseFile(gif, &error);
    if (w != RT_SCREEN_W * 2 || h != RT_SCREEN_H * 2) {
        fprintf(stderr, "gif_check: %s is %d x %d, not twice the screen\n", argv[1], w, h);
        return 1;
    }
    if (images > (frames + 1) / 2) {
        fprintf(stderr,
                "gif_check: %s has %d images for %ld frames, more than every second one\n",
                argv[1],
                images,
                frames);
        return 1;
    }
    if (short_image >= 0) {
        fprintf(stderr, "gif_check: %s shows image %d for under 3 hundredths of a second\n", argv[1], short_image);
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

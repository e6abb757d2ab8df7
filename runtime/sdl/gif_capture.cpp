// The capture's frame queue and its encoder thread; the game's frame loop only copies frames in.
#include "runtime/sdl/gif_capture.h"
#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <thread>
#include <vector>
#include "runtime/core/runtime.h"
#include "runtime/image/image.h"
#include "runtime/sdl/screenshot.h"

constexpr size_t SCREEN_PIXELS = static_cast<size_t>(RT_SCREEN_W) * RT_SCREEN_H;

struct GifCapture {
    ImageGif *gif = nullptr;
    std::thread worker;
    mutable std::mutex lock; // taken by the readers of a const capture too
    std::condition_variable wake;
    std::vector<uint8_t> slots;            // CAPTURE_QUEUE_FRAMES frames of indices
    bool blank[CAPTURE_QUEUE_FRAMES] = {}; // a frame without its picture: the one before stays up
    uint32_t repeat[CAPTURE_QUEUE_FRAMES] = {};
    size_t head = 0, count = 0; // the oldest waiting frame and how many wait
    uint32_t taken = 0;         // frames handed in, repeats included
    bool stopping = false, done = false;
    std::string error; // the encoder's first failure
};

int32_t next_capture_path(const char *dir, const struct tm *when, char *path, size_t size) {
    return next_stamped_path(dir, when, "gif", 999, path, size);
}

// The encoder: scales each waiting frame and adds it as often as it was shown; a blank one adds the
// picture before again.
static void encode(GifCapture *c) {
#ifdef SCHED_BATCH
    // A frame handed in must not wake the encoder onto the game thread's core ahead of the game
    // thread: with the core to itself the encoder would run its whole frame before the hand-over
    // returns. A batch thread waits for the core's next turn instead.
    const sched_param batch = {};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
#endif
    std::vector<uint8_t> big(SCREEN_PIXELS * CAPTURE_SCALE * CAPTURE_SCALE);
    std::unique_lock<std::mutex> hold(c->lock);
    for (;;) {
        c->wake.wait(hold, [c] { return c->count > 0 || c->stopping; });
        if (c->count == 0)
            break;
        const size_t slot = c->head;
        const bool blank = c->blank[slot];
        hold.unlock();
        const uint8_t *frame = &c->slots[slot * SCREEN_PIXELS];
        for (int32_t y = 0; y < RT_SCREEN_H * CAPTURE_SCALE && !blank; ++y) {
            uint8_t *row = &big[static_cast<size_t>(y) * RT_SCREEN_W * CAPTURE_SCALE];
            const uint8_t *src = &frame[static_cast<size_t>(y / CAPTURE_SCALE) * RT_SCREEN_W];
            for (int32_t x = 0; x < RT_SCREEN_W * CAPTURE_SCALE; ++x)
                row[x] = src[x / CAPTURE_SCALE];
        }
        char msg[256] = "";
        // The same picture again costs nothing: the writer folds it into the one before.
        for (uint32_t shown = 0;; ++shown) {
            hold.lock();
            const bool more = shown <= c->repeat[slot];
            hold.unlock();
            if (!more)
                break;
            if (c->error.empty() && image_gif_add_frame(c->gif, big.data(), nullptr, msg, sizeof msg) == 0) {
                hold.lock();
                c->error = msg;
                hold.unlock();
            }
        }
        hold.lock();
        c->head = (c->head + 1) % CAPTURE_QUEUE_FRAMES;
        if (--c->count == 0)
            c->head = 0;
    }
    hold.unlock();
    char msg[256] = "";
    const int32_t closed = image_gif_close(c->gif, msg, sizeof msg);
    hold.lock();
    c->gif = nullptr;
    if (closed == 0 && c->error.empty())
        c->error = msg;
    c->done = true;
}

GifCapture *capture_start(const char *path, const uint8_t *palette_rgb, char *message, size_t size) {
    GifCapture *c = new GifCapture;
    c->gif = image_gif_open(path, RT_SCREEN_W * CAPTURE_SCALE, RT_SCREEN_H * CAPTURE_SCALE, palette_rgb, message, size);
    if (!c->gif) {
        delete c;
        return nullptr;
    }
    c->slots.resize(SCREEN_PIXELS * CAPTURE_QUEUE_FRAMES);
    c->worker = std::thread(encode, c);
    return c;
}

int32_t capture_frame(GifCapture *c, const uint8_t *indices) {
    std::unique_lock<std::mutex> hold(c->lock);
    if (c->taken >= CAPTURE_MAX_FRAMES || c->stopping)
        return 0;
    ++c->taken;
    if (c->taken == CAPTURE_MAX_FRAMES)
        c->stopping = true; // the minute's last frame: the encoder finishes after it
    if (c->count == CAPTURE_QUEUE_FRAMES) {
        ++c->repeat[(c->head + c->count - 1) % CAPTURE_QUEUE_FRAMES];
    } else {
        const size_t slot = (c->head + c->count) % CAPTURE_QUEUE_FRAMES;
        c->blank[slot] = indices == nullptr;
        if (indices)
            memcpy(&c->slots[slot * SCREEN_PIXELS], indices, SCREEN_PIXELS);
        c->repeat[slot] = 0;
        ++c->count;
    }
    const int32_t more = c->taken < CAPTURE_MAX_FRAMES;
    // Woken with the lock let go, the encoder does not wake only to wait for it.
    hold.unlock();
    c->wake.notify_one();
    return more;
}

int32_t capture_needs_picture(const GifCapture *c) {
    std::lock_guard<std::mutex> hold(c->lock);
    return image_gif_reads_frame(static_cast<int32_t>(c->taken));
}

int32_t capture_screen(GifCapture *c, uint8_t *indices) {
    const bool needed = capture_needs_picture(c);
    if (needed)
        rt_compose(indices);
    return capture_frame(c, needed ? indices : nullptr);
}

uint32_t capture_frames(const GifCapture *c) {
    std::lock_guard<std::mutex> hold(c->lock);
    return c->taken;
}

uint32_t capture_waiting(const GifCapture *c) {
    std::lock_guard<std::mutex> hold(c->lock);
    return static_cast<uint32_t>(c->count);
}

void capture_stop(GifCapture *c) {
    std::lock_guard<std::mutex> hold(c->lock);
    c->stopping = true;
    c->wake.notify_one();
}

int32_t capture_taking(const GifCapture *c) {
    std::lock_guard<std::mutex> hold(c->lock);
    return !c->stopping;
}

static int32_t encoder_done(GifCapture *c) {
    std::lock_guard<std::mutex> hold(c->lock);
    return c->done;
}

int32_t capture_finish(GifCapture *c, char *message, size_t size) {
    capture_stop(c);
    c->worker.join();
    const int32_t ok = c->error.empty();
    if (!ok)
        snprintf(message, size, "%s", c->error.c_str());
    delete c;
    return ok;
}

int32_t capture_settle(GifCapture **capture, int32_t wait, CaptureEnd *end) {
    GifCapture *c = *capture;
    if (!c || capture_taking(c) || (!wait && !encoder_done(c)))
        return 0;
    end->frames = capture_frames(c);
    end->message[0] = '\0';
    end->written = capture_finish(c, end->message, sizeof end->message);
    *capture = nullptr;
    return 1;
}

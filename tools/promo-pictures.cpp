// Draws the sample configuration server's cross-promotion pictures: for each promoted app a
// 64x64 PNG icon (a disc in the app's colour with a ring and a stripe) and a 320x180 JPG
// interstitial (a gradient with a framed panel and the same disc). Run by
// tools/gen-promo-pictures; the outputs are committed under resources/config-server/.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

struct Rgb {
    int r, g, b;
};

struct App {
    const char* package;
    Rgb colour;
    bool interstitial;
};

const App kApps[] = {
    {"com.tark.squadshooter", {60, 120, 60}, true},  // this app's own: listed, never shown
    {"com.tark.zombiesniper", {170, 40, 40}, true},
    {"com.tark.tankrush", {200, 150, 30}, true},
    {"com.tark.skyracer", {40, 90, 190}, false},  // an icon only
};

unsigned char Mix(int a, int b, double t) { return static_cast<unsigned char>(std::lround(a + (b - a) * t)); }

void Disc(std::vector<unsigned char>& px, int w, int h, int channels, double cx, double cy, double radius, Rgb c) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d > radius) continue;
            unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * channels];
            const bool ring = d > radius * 0.8;
            const bool stripe = std::fabs(y + 0.5 - cy) < radius * 0.15;
            Rgb v = ring ? Rgb{255, 255, 255} : stripe ? Rgb{c.r / 2, c.g / 2, c.b / 2} : c;
            p[0] = static_cast<unsigned char>(v.r);
            p[1] = static_cast<unsigned char>(v.g);
            p[2] = static_cast<unsigned char>(v.b);
            if (channels == 4) p[3] = 255;
        }
}

bool Icon(const std::string& dir, const App& app) {
    const int w = 64, h = 64;
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4, 0);  // transparent outside the disc
    Disc(px, w, h, 4, 32, 32, 30, app.colour);
    return stbi_write_png((dir + "/Icons/" + app.package + ".png").c_str(), w, h, 4, px.data(), w * 4) != 0;
}

bool Interstitial(const std::string& dir, const App& app) {
    const int w = 320, h = 180;
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 3];
            const double t = static_cast<double>(y) / (h - 1);
            const bool frame = x > 150 && x < 300 && y > 30 && y < 150 && (x < 154 || x > 296 || y < 34 || y > 146);
            p[0] = frame ? 255 : Mix(app.colour.r, 20, t);
            p[1] = frame ? 255 : Mix(app.colour.g, 20, t);
            p[2] = frame ? 255 : Mix(app.colour.b, 20, t);
        }
    Disc(px, w, h, 3, 80, 90, 50, app.colour);
    return stbi_write_jpg((dir + "/Interstitials/" + app.package + ".jpg").c_str(), w, h, 3, px.data(), 85) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: promo-pictures CROSSPROMOTION_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    for (const App& app : kApps) {
        if (!Icon(dir, app) || (app.interstitial && !Interstitial(dir, app))) {
            std::fprintf(stderr, "promo-pictures: could not write the pictures of %s under %s\n", app.package,
                         dir.c_str());
            return 1;
        }
    }
    return 0;
}

// Packs baked UI pictures into atlas pages at build time, so pictures drawn together share a
// texture and the renderer draws them in one batch. Each group of pictures gets pages of its
// own (pictures shown on different screens need not share one). A picture keeps its pixels
// exactly; around it two pixels of its own edge are repeated, so filtering at its border
// samples what a texture of its own, clamped at its edge, would.
//
// The manifest lists each picture under its asset path with its page and place (rows from the
// top of the page). The output depends only on the inputs (fixed order, fixed packing).
//
// usage: vindrel_atlas_packer --root BAKED_DIR --out DIR [--page-width PX] [--max-height PX]
//                             --group NAME FILE... [--group NAME FILE...]
//   FILE: a PNG path relative to BAKED_DIR (the name the game loads it by), or --folder DIR:
//   every PNG directly in DIR (relative to BAKED_DIR, by name; none if DIR is not there), for
//   pictures whose names are known only once they are baked (a day's layers)
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace fs = std::filesystem;

namespace {

constexpr int BORDER = 2;  // repeated edge pixels around each picture

struct Picture {
    std::string name;
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    int page = 0, x = 0, y = 0;
};

struct Page {
    std::string file;
    int width = 0, height = 0;
};

int Fail(const std::string& why) {
    std::fprintf(stderr, "atlas_packer: %s\n", why.c_str());
    return 1;
}

// Shelves, tallest pictures first: simple and predictable, and tight enough for UI art.
// Returns the pages' heights; every picture gets a page and a place.
std::vector<int> Pack(std::vector<Picture*>& pictures, int pageWidth, int maxHeight, int firstPage) {
    std::stable_sort(pictures.begin(), pictures.end(), [](const Picture* a, const Picture* b) {
        return a->height != b->height ? a->height > b->height : a->width > b->width;
    });
    std::vector<int> heights;
    int page = firstPage, x = 0, shelfY = 0, shelfHeight = 0;
    heights.push_back(0);
    for (Picture* p : pictures) {
        const int w = p->width + 2 * BORDER, h = p->height + 2 * BORDER;
        if (x + w > pageWidth) {  // next shelf
            shelfY += shelfHeight;
            x = 0;
            shelfHeight = 0;
        }
        if (shelfY + h > maxHeight) {  // next page
            ++page;
            heights.push_back(0);
            x = shelfY = shelfHeight = 0;
        }
        p->page = page;
        p->x = x + BORDER;
        p->y = shelfY + BORDER;
        x += w;
        shelfHeight = std::max(shelfHeight, h);
        heights.back() = std::max(heights.back(), shelfY + shelfHeight);
    }
    return heights;
}

// The picture and its repeated border into the page (rows from the top).
void Blit(const Picture& p, std::vector<unsigned char>& page, int pageWidth) {
    for (int y = -BORDER; y < p.height + BORDER; ++y) {
        const int sy = std::clamp(y, 0, p.height - 1);
        for (int x = -BORDER; x < p.width + BORDER; ++x) {
            const int sx = std::clamp(x, 0, p.width - 1);
            const unsigned char* from = &p.rgba[(size_t(sy) * p.width + sx) * 4];
            unsigned char* to = &page[(size_t(p.y + y) * pageWidth + (p.x + x)) * 4];
            std::copy(from, from + 4, to);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string root, out;
    int pageWidth = 2048, maxHeight = 2048;
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--root") {
            root = next();
        } else if (a == "--out") {
            out = next();
        } else if (a == "--page-width") {
            pageWidth = std::atoi(next().c_str());
        } else if (a == "--max-height") {
            maxHeight = std::atoi(next().c_str());
        } else if (a == "--group") {
            groups.push_back({next(), {}});
        } else if (a == "--folder" && !groups.empty()) {
            const std::string folder = next();
            std::vector<std::string> names;
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(fs::path(root) / folder, ec))
                if (entry.is_regular_file(ec) && entry.path().extension() == ".png")
                    names.push_back(folder + "/" + entry.path().filename().string());
            std::sort(names.begin(), names.end());  // the same page every build
            groups.back().second.insert(groups.back().second.end(), names.begin(), names.end());
        } else if (!groups.empty() && a.rfind("--", 0) != 0) {
            groups.back().second.push_back(a);
        } else {
            return Fail("unknown argument " + a);
        }
    }
    if (root.empty() || out.empty() || groups.empty() || pageWidth <= 0 || maxHeight <= 0)
        return Fail("usage: --root DIR --out DIR [--page-width PX] [--max-height PX] --group NAME FILE...");
    fs::create_directories(out);

    std::vector<Picture> pictures;
    std::map<std::string, int> seen;
    for (const auto& [group, files] : groups)
        for (const std::string& file : files) {
            if (seen.count(file)) return Fail(file + " is in two groups");
            seen[file] = 1;
            Picture p;
            p.name = file;
            int channels = 0;
            unsigned char* pixels =
                stbi_load((fs::path(root) / file).string().c_str(), &p.width, &p.height, &channels, 4);
            if (!pixels) return Fail("cannot read " + file);
            p.rgba.assign(pixels, pixels + size_t(p.width) * p.height * 4);
            stbi_image_free(pixels);
            if (p.width + 2 * BORDER > pageWidth || p.height + 2 * BORDER > maxHeight)
                return Fail(file + " is larger than a page");
            pictures.push_back(std::move(p));
        }

    nlohmann::json manifest = {{"format", "vindrel-sprite-atlas-1"}, {"border", BORDER}};
    nlohmann::json pagesJson = nlohmann::json::array(), sprites = nlohmann::json::object();
    std::vector<Page> pages;
    size_t next = 0;
    for (const auto& [group, files] : groups) {
        std::vector<Picture*> members;
        for (size_t k = 0; k < files.size(); ++k) members.push_back(&pictures[next + k]);
        next += files.size();
        const int first = int(pages.size());
        const std::vector<int> heights = Pack(members, pageWidth, maxHeight, first);
        for (size_t k = 0; k < heights.size(); ++k) {
            // As narrow as the widest shelf needs.
            int width = 0;
            for (const Picture* p : members)
                if (p->page == first + int(k)) width = std::max(width, p->x + p->width + BORDER);
            pages.push_back({group + "_" + std::to_string(k) + ".png", width, heights[k]});
        }
        for (size_t k = 0; k < heights.size(); ++k) {
            Page& page = pages[first + k];
            std::vector<unsigned char> rgba(size_t(page.width) * page.height * 4, 0);
            for (const Picture* p : members)
                if (p->page == first + int(k)) Blit(*p, rgba, page.width);
            const std::string path = (fs::path(out) / page.file).string();
            if (!stbi_write_png(path.c_str(), page.width, page.height, 4, rgba.data(), page.width * 4))
                return Fail("cannot write " + path);
        }
    }
    for (const Page& page : pages)
        pagesJson.push_back({{"file", page.file}, {"width", page.width}, {"height", page.height}});
    for (const Picture& p : pictures) sprites[p.name] = {p.page, p.x, p.y, p.width, p.height};
    manifest["pages"] = pagesJson;
    manifest["sprites"] = sprites;
    const std::string json = manifest.dump(1);
    FILE* f = std::fopen((fs::path(out) / "atlas.json").string().c_str(), "wb");
    if (!f) return Fail("cannot write the manifest");
    std::fwrite(json.data(), 1, json.size(), f);
    std::fclose(f);
    return 0;
}

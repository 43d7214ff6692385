/*
 * Turns a stage record into two resource templates, one for each picture. RegisterStagePictures
 * stores a builder for each under its ImageSet path; when a builder runs, it puts the baked
 * picture on the root and AddLayers stacks the animated layers over it. A layer passes Missing
 * before any of its objects are made, so AddSprite can rely on its clips and files and a bad layer
 * is dropped whole. Positions in the record are picture pixels, converted with PictureToLocal.
 * StagePictureTemplateFiles walks the same layer tree to list the files, so the two must change
 * together.
 */
#include "scenes/game/stage_pictures.h"

#include <fmt/format.h>

#include <functional>

#include "engine/effects/animator.h"
#include "engine/log.h"
#include "engine/render/texture_hold.h"
#include "engine/render/texture_library.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "game/stage/face_clips.h"
#include "game/stage/feedback.h"
#include "game/stage/image_set.h"
#include "game/stage/stage_catalog.h"

namespace vindrel {

namespace {

using Layer = StageRecord::Layer;

constexpr const char* MISSING_PICTURE = "ui/picture_missing.png";

Image& AddPicture(GameObject& object, const Sprite& sprite) {
    Image& image = object.AddComponent<Image>();
    image.SetRaycastTarget(false);
    image.SetSprite(sprite);
    return image;
}

// Why the layer (with its parts) cannot be shown, or "" when every file and clip is there.
std::string Missing(TextureLibrary* textures, int stageId, const char* picture, const Layer& layer,
                    bool top) {
    // AddSprite dereferences the result of MakeFaceClip without a test, so an unknown clip name
    // has to be caught here.
    if (!MakeFaceClip(layer.clip)) return fmt::format("layer {}: no clip \"{}\"", layer.id, layer.clip);
    // Parts have no patch of their own, so for them the second path is "" and is skipped. Without
    // a texture library the first file already counts as missing.
    for (const std::string& file :
         {LayerSpritePath(stageId, picture, layer.id), top ? LayerUnderPath(stageId, picture, layer.id) : ""})
        if (!file.empty() && !(textures && textures->Exists(file))) return "no " + file;
    // One unusable part, at any depth, rejects the whole top layer, so a face never moves with a
    // piece absent.
    for (const Layer& part : layer.parts)
        if (std::string why = Missing(textures, stageId, picture, part, false); !why.empty()) return why;
    return "";
}

// The layer's sprite under `holder`, which sits at the layer's pivot (`pivot` in picture
// pixels): it turns and scales about that point, with its parts riding on it.
void AddSprite(World& world, TextureHold& textures, int stageId, const char* picture, const Layer& layer,
               GameObject& holder) {
    GameObject& sprite = world.CreateObject(layer.id, &holder);
    RectTransform& t = sprite.transform();
    t.SetSize(layer.rect.size());
    // The pivot as a fraction of the rect, with y flipped because picture pixels run downwards.
    // For a rect at (100, 200) sized 50 x 80 and a pivot at (110, 260), x is 10/50 = 0.2 and y is
    // 1 - 60/80 = 0.25. The rect's width and height must not be zero.
    t.SetPivot({(layer.pivot.x - layer.rect.x) / layer.rect.width,
                1 - (layer.pivot.y - layer.rect.y) / layer.rect.height});
    t.SetLocalPosition({0, 0, 0});
    AddPicture(sprite, textures.Acquire(LayerSpritePath(stageId, picture, layer.id)));
    sprite.AddComponent<Animator>().AddState(layer.clip, *MakeFaceClip(layer.clip));
    for (const Layer& part : layer.parts) {
        GameObject& partHolder = world.CreateObject("Part_" + part.id, &sprite);
        partHolder.transform().SetSize({0, 0});
        // The parent sprite's origin is its own pivot, so the part's offset is the difference
        // between the two pivots, both converted first.
        partHolder.transform().SetLocalPosition(
            Vec3(PictureToLocal(part.pivot) - PictureToLocal(layer.pivot)));
        AddSprite(world, textures, stageId, picture, part, partHolder);
    }
}

void AddLayers(World& world, GameObject& root, TextureHold& hold, int stageId, const char* picture,
               const std::vector<Layer>& layers) {
    TextureLibrary* textures = world.GetSystem<TextureLibrary>();
    for (const Layer& layer : layers) {
        if (std::string why = Missing(textures, stageId, picture, layer, true); !why.empty()) {
            LogError(fmt::format("stage {:03d}: {} layer {} left out ({}); it stays still in the picture",
                                 stageId, picture, layer.id, why));
            continue;
        }
        // The patch first: the picture without the layer, so the moving sprite leaves no copy.
        GameObject& face = world.CreateObject("Face_" + layer.id, &root);
        face.transform().SetSize({0, 0});
        face.transform().SetLocalPosition(Vec3(PictureToLocal(layer.pivot)));
        GameObject& under = world.CreateObject("Under", &face);
        under.transform().SetSize(layer.rect.size());
        // The face's origin is the layer's pivot, not the middle of its rect, so the patch is
        // shifted by the difference to cover its own pixels.
        under.transform().SetLocalPosition(
            Vec3(PictureToLocal(layer.rect.center()) - PictureToLocal(layer.pivot)));
        AddPicture(under, hold.Acquire(LayerUnderPath(stageId, picture, layer.id)));
        AddSprite(world, hold, stageId, picture, layer, face);
        FaceAnim& anim = face.AddComponent<FaceAnim>();
        anim.Offset = layer.offset;
        face.AddComponent<FaceGroup>()._parent = Ref<FaceAnim>(&anim);
    }
}

}  // namespace

std::vector<std::string> StagePictureTemplateFiles(const StageRecord& record) {
    std::vector<std::string> files;
    auto add = [&](const char* picture, const std::vector<Layer>& layers) {
        files.push_back(fmt::format("stages/{:03d}/{}.png", record.id, picture));
        // A std::function rather than a plain lambda, because it calls itself for nested parts.
        // Only the top call adds a patch path, as in Missing.
        std::function<void(const Layer&, bool)> layer = [&](const Layer& l, bool top) {
            files.push_back(LayerSpritePath(record.id, picture, l.id));
            if (top) files.push_back(LayerUnderPath(record.id, picture, l.id));
            for (const Layer& part : l.parts) layer(part, false);
        };
        for (const Layer& l : layers) layer(l, true);
    };
    add("before", record.layersBefore);
    add("after", record.layersAfter);
    return files;
}

void RegisterStagePictures(World& world, const StageRecord& record) {
    auto picture = [&world, &record](const char* name, std::vector<Layer> layers) {
        const std::string file = fmt::format("stages/{:03d}/{}.png", record.id, name);
        // The builder runs after this function has returned, so it owns copies of the path, id and
        // layers and does not touch the record. The world is held by reference and must outlive
        // the registration; name is a bare pointer, which holds because both calls pass string
        // literals.
        return [&world, file, name, id = record.id, layers = std::move(layers)](GameObject& root) {
            root.transform().SetSizeDelta({PICTURE_SIZE, PICTURE_SIZE});
            TextureLibrary* textures = world.GetSystem<TextureLibrary>();
            if (!textures || !textures->Exists(file)) {
                // The day still plays (its answer area does not need the picture); the sheet
                // says a picture belongs here rather than showing a blank page.
                LogError("stage picture missing: " + file);
                if (textures && textures->Exists(MISSING_PICTURE)) {
                    AddPicture(root, textures->Load(MISSING_PICTURE));
                } else {
                    Image& sheet = root.AddComponent<Image>();
                    sheet.SetRaycastTarget(false);
                    sheet.SetColor(Color::FromRgba(0xF4EBDCFF));
                }
                // Leaves before the layers: with no base picture there is nothing for them to move
                // over.
                return;
            }
            // Held by the template and each copy: unloading the day's templates frees them.
            TextureHold& hold = root.AddComponent<TextureHold>();
            AddPicture(root, hold.Acquire(file));
            AddLayers(world, root, hold, id, name, layers);
        };
    };
    world.resources().Register(ImageSet::GetPathOfStageBefore(record.id),
                               picture("before", record.layersBefore));
    world.resources().Register(ImageSet::GetPathOfStageAfter(record.id),
                               picture("after", record.layersAfter));
}

}  // namespace vindrel

/*
 * Keeps one entry per sound name and a queue of names to load, and works on the front of the queue
 * with a single decoder. Load fills the queue and each Step moves the front along, until its
 * samples become a shared, constant PcmSound or the entry is marked failed. Play and SetLoop look
 * up the entry, hand its samples to the mixer and tell the output what started or stopped. Two
 * pause flags are merged into one state that is passed to both mixer and output.
 */
#include "engine/audio/sound_system.h"

#include "engine/log.h"
#include "platform/asset_fetch.h"
#include "platform/read_file.h"

namespace vindrel {

namespace {
constexpr std::streamoff MAX_FILE_BYTES = std::streamoff(16) << 20;
}  // namespace

SoundSystem::SoundSystem(AudioOutput& output, std::string assetRoot, AssetFetch* fetch)
    : output_(output), assetRoot_(std::move(assetRoot)), fetch_(fetch) {
    // Started in the constructor's body, when mixer_ is already built, because the callback may be
    // called from the device's thread at once. It captures `this`, which is why the class can't be
    // copied.
    output_.Start([this](float* out, int frames, int rate) { mixer_.Render(out, frames, rate); });
}

SoundSystem::~SoundSystem() {
    output_.Stop();  // before the mixer it pulls from goes
}

std::string SoundSystem::PathOf(std::string_view name) {
    return "sounds/" + std::string(name) + ".ogg";
}

SoundSystem::Entry* SoundSystem::Find(std::string_view name) {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

const SoundSystem::Entry* SoundSystem::Find(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

SoundSystem::State SoundSystem::StateOf(std::string_view name) const {
    const Entry* e = Find(name);
    return e ? e->state : State::Unknown;
}

void SoundSystem::Load(const std::vector<std::string>& names) {
    bool queued = false;
    for (const std::string& name : names) {
        // Creates the entry if it is missing. One that SetLoop made earlier is still Unknown and
        // gets queued here, while a name listed twice is Queued by its second turn and skipped. A
        // Failed sound isn't tried again.
        Entry& e = entries_[name];
        if (e.state != State::Unknown) continue;
        e.state = State::Queued;
        queue_.push_back(name);
        queued = true;
    }
    if (queued) restAfterLoad_ = true;
}

// A failed fetch also returns true, so the caller must look at `failed` before reading the file.
bool SoundSystem::Arrived(const std::string& name, bool& failed) {
    failed = false;
    if (!fetch_) return true;
    if (queue_.size() > 1) fetch_->Need(PathOf(queue_[1]));  // on its way while this one decodes
    switch (fetch_->Need(PathOf(name))) {
        case AssetFetch::Availability::Ready:
            return true;
        case AssetFetch::Availability::Failed:
            failed = true;
            return true;
        case AssetFetch::Availability::Pending:
            break;
    }
    return false;
}

// `why` may refer to the decoder's own error text, so the message is logged before decoder_ is
// reset.
void SoundSystem::FailLoad(const std::string& name, const std::string& why) {
    LogError("sound: cannot load " + PathOf(name) + ": " + why + "; the game goes on without it");
    entries_[name].state = State::Failed;
    decoder_.reset();
    queue_.erase(queue_.begin());
}

void SoundSystem::Step() {
    if (restAfterLoad_) {
        restAfterLoad_ = false;
        return;
    }
    if (queue_.empty()) return;
    // A copy, not a reference: the front of the queue is erased below while the name is still
    // needed, for instance by StartLoop.
    const std::string name = queue_.front();
    Entry& entry = entries_[name];
    // No decoder means the front sound hasn't been begun. This Step reads and opens the file, and
    // decoding starts with the next one.
    if (!decoder_) {
        bool failed = false;
        if (!Arrived(name, failed)) return;
        if (failed) return FailLoad(name, "the file could not be fetched");
        std::vector<unsigned char> bytes;
        if (!ReadFile(assetRoot_ + "/" + PathOf(name), bytes)) return FailLoad(name, "no such file");
        if (int64_t(bytes.size()) > MAX_FILE_BYTES) return FailLoad(name, "the file is larger than 16 MiB");
        decoder_ = std::make_unique<OggDecoder>();
        if (decoder_->Open(std::move(bytes)) == OggDecoder::Status::Failed)
            return FailLoad(name, decoder_->error());
        entry.state = State::Loading;
        return;
    }
    switch (decoder_->Decode(SLICE_FRAMES)) {
        case OggDecoder::Status::More:
            return;
        case OggDecoder::Status::Failed:
            return FailLoad(name, decoder_->error());
        case OggDecoder::Status::Done:
            break;
    }
    // The entry and any voices playing the sound share these samples, so they are const: the
    // device's thread may be reading them.
    entry.pcm = std::make_shared<const PcmSound>(std::move(decoder_->sound()));
    entry.state = State::Ready;
    decoder_.reset();
    queue_.erase(queue_.begin());
    // SetLoop may have been called while the sound was loading; if it was switched off again
    // meanwhile, loopWanted is false and nothing starts.
    if (entry.loopWanted) StartLoop(name, entry);
}

bool SoundSystem::Play(std::string_view name, float gain) {
    Entry* e = Find(name);
    if (!e || e->state != State::Ready) {
        if (e && e->state == State::Failed) return false;  // logged when it failed
        // The flag limits the message to once per entry. A name without an entry has nowhere to
        // keep it and is logged each time.
        if (!e || !e->skipLogged) Log("sound: " + std::string(name) + " is not loaded yet; not played");
        if (e) e->skipLogged = true;
        return false;
    }
    if (silenced()) return false;
    // The mixer returns 0 when loops hold all its voices; such a call isn't counted or reported as
    // played.
    if (!mixer_.Play(e->pcm, gain, false)) return false;
    ++e->plays;
    output_.Played(name, false);
    return true;
}

void SoundSystem::StartLoop(const std::string& name, Entry& entry) {
    // Keeps a repeated SetLoop from stacking a second voice. The running voice keeps its gain, and
    // the new loopGain applies from the next start. Unlike Play, this doesn't check silenced(): a
    // loop started during a pause takes its voice and waits at its beginning.
    if (entry.loopVoice && mixer_.Playing(entry.loopVoice)) return;
    entry.loopVoice = mixer_.Play(entry.pcm, entry.loopGain, true);
    if (!entry.loopVoice) return;
    ++entry.plays;
    output_.Played(name, true);
}

void SoundSystem::SetLoop(std::string_view name, bool on, float gain) {
    // Makes an Unknown entry if there is none, so the wish for a loop is remembered even before
    // Load names the sound.
    auto it = entries_.try_emplace(std::string(name)).first;
    Entry& e = it->second;
    e.loopWanted = on;
    e.loopGain = gain;
    if (on) {
        if (e.state == State::Ready) StartLoop(it->first, e);
        return;
    }
    if (!e.loopVoice) return;
    mixer_.Stop(e.loopVoice, STOP_FADE);
    // The id is dropped while the voice still fades, so LoopOn is false at once and switching the
    // loop on again starts a new voice beside the fading one.
    e.loopVoice = 0;
    output_.Stopped(name);
}

bool SoundSystem::LoopOn(std::string_view name) const {
    const Entry* e = Find(name);
    return e && e->loopVoice && mixer_.Playing(e->loopVoice);
}

void SoundSystem::StopAll() {
    mixer_.StopAll(STOP_FADE);
    for (auto& [name, e] : entries_) {
        // Cleared for sounds still loading too, or they would start by themselves once ready.
        e.loopWanted = false;
        if (!e.loopVoice) continue;
        e.loopVoice = 0;
        output_.Stopped(name);
    }
}

void SoundSystem::SetPaused(bool paused) {
    focusPaused_ = paused;
    ApplyPause();
}

void SoundSystem::SetInBackground(bool background) {
    background_ = background;
    ApplyPause();
}

void SoundSystem::ApplyPause() {
    mixer_.SetPaused(silenced());
    output_.SetPaused(silenced());
}

std::vector<SoundSystem::Report> SoundSystem::Reports() const {
    std::vector<Report> out;
    for (const auto& [name, e] : entries_) out.push_back({name, e.state, e.plays, LoopOn(name)});
    return out;
}

const char* SoundSystem::StateName(State state) {
    switch (state) {
        case State::Unknown:
            return "unknown";
        case State::Queued:
            return "queued";
        case State::Loading:
            return "loading";
        case State::Ready:
            return "ready";
        case State::Failed:
            return "failed";
    }
    return "unknown";
}

}  // namespace vindrel

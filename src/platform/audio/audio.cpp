/*
 * Turns events, sound groups, bus volumes and playlists given by name into voices, fades and music
 * timed on the world's unscaled clock. That bookkeeping runs with or without an output device;
 * when one is open, changes are also pushed to the mixer, which the audio thread reads. Loading
 * content or opening a device renders the sounds up front and the songs on a background thread,
 * which publishes each buffer through an atomic flag. The renderer must be stopped before
 * playlists or buffers change, and the mixer must let go of samples before they are freed. Update,
 * once a frame, moves fades, voices and songs on.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <utility>

#include "platform/audio/audio_device.h"
#include "platform/audio/mixer.h"
#include "platform/audio/synth.h"
#include "platform/log/log.h"

namespace Engine {

namespace {
// Slack for rounding in time comparisons, so a fade, voice or song that ends on this frame is not
// held over to the next by a tiny shortfall.
constexpr double kTimeEpsilon = 1e-6;
// Used by OpenDevice only. Rendering asks the device for its rate, because offline output can run
// at another one.
constexpr int kSampleRate = 44100;

// Holds the audio thread off the mixer for one change (a no-op without a device).
class MixerLock {
public:
    // Whether to lock is settled once here, so Lock and Unlock stay paired even if the open state
    // changes within the scope.
    explicit MixerLock(AudioDevice* device) : device_(device != nullptr && device->isOpen() ? device : nullptr) {
        if (device_ != nullptr) device_->Lock();
    }
    ~MixerLock() {
        if (device_ != nullptr) device_->Unlock();
    }
    // A copy would unlock the same device a second time.
    MixerLock(const MixerLock&) = delete;
    MixerLock& operator=(const MixerLock&) = delete;

private:
    AudioDevice* device_;
};

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
}  // namespace

// The device is built on a reference to the mixer, so mixer_ has to be declared before device_ in
// the class: members are initialised in declaration order, not in the order written here.
AudioSystem::AudioSystem(World& world)
    : world_(world), mixer_(std::make_unique<AudioMixer>()), device_(std::make_unique<AudioDevice>(*mixer_)) {
    world_.AddSystem(this, kOrder);
    log_.reserve(logCapacity_);
}

// The renderer is joined first because it writes into songBuffers_, and destroying a joinable
// std::thread ends the program. The device is closed while the mixer it pulls from still exists.
AudioSystem::~AudioSystem() {
    StopSongRenderer();
    device_->Close();
    world_.RemoveSystem(this);
}

// Creates the system on first use and hands it to the world as a service, so there is one for each
// world and later calls find it.
AudioSystem& AudioSystem::Current() {
    World& world = World::Current();
    if (AudioSystem* s = world.FindService<AudioSystem>()) return *s;
    return world.AddService(std::make_unique<AudioSystem>(world));
}

// Unlike Current, this creates nothing: the result is null when there is no world or when the
// world has no audio system yet.
AudioSystem* AudioSystem::CurrentOrNull() {
    World* world = World::CurrentOrNull();
    return world != nullptr ? world->FindService<AudioSystem>() : nullptr;
}

// Fades and voice ends are measured on this clock, so slowing or stopping scaled game time does
// not stretch them.
double AudioSystem::Now() const { return world_.time().unscaledTime; }

// Returns a view that outlives the argument. The set holds views into names_, so names_ must be a
// container that does not move its elements as it grows. LoadContent leaves both alone, which
// keeps names in older log entries valid.
std::string_view AudioSystem::Intern(std::string_view name) {
    if (const auto it = interned_.find(name); it != interned_.end()) return *it;
    const std::string_view stored = names_.emplace_back(name);
    interned_.insert(stored);
    return stored;
}

// Each kind of name has its own set, so an unknown bus and an unknown song with the same text both
// get a warning. The name is interned because the caller's text may be a temporary.
void AudioSystem::WarnOnce(Unknown what, std::string_view name) {
    // Indexed by the value of Unknown, so the order here must match the enumerators.
    static constexpr std::string_view kWhat[] = {"custom event", "sound group", "bus", "playlist", "song"};
    auto& warned = warned_[static_cast<std::size_t>(what)];
    if (warned.contains(name)) return;
    warned.insert(Intern(name));
    Debug::LogWarning("audio: unknown " + std::string(kWhat[static_cast<std::size_t>(what)]) + " \"" + std::string(name) +
                      "\"");
}

int AudioSystem::Find(const std::unordered_map<std::string_view, int>& index, std::string_view name) const {
    const auto it = index.find(name);
    return it == index.end() ? -1 : it->second;
}

// An unknown name gets a warning and then a new bus at full volume, so even a query such as
// GetBusVolume can add one. Once kBuses exist, unknown names share bus 0 instead. The result is
// therefore a usable index in both cases.
int AudioSystem::BusIndex(std::string_view bus) {
    const int found = Find(busIndex_, bus);
    if (found >= 0) return found;
    WarnOnce(Unknown::Bus, bus);
    if (static_cast<int>(buses_.size()) >= AudioMixer::kBuses) return 0;
    const std::string_view name = Intern(bus);
    buses_.push_back(Bus{name, 1.0f, {}});
    const int index = static_cast<int>(buses_.size()) - 1;
    busIndex_.emplace(name, index);
    return index;
}

// Callers pass interned names, so a view kept in an entry stays valid. When the log is full its
// older half goes in one step: with a capacity of 1000, entry 1001 first removes 500. That avoids
// shifting the whole log on every call.
void AudioSystem::Record(AudioLogKind kind, std::string_view name, std::string_view detail, Vector3 position,
                         float value, float seconds, bool known) {
    if (log_.size() >= logCapacity_) log_.erase(log_.begin(), log_.begin() + static_cast<std::ptrdiff_t>(logCapacity_ / 2));
    log_.push_back(AudioLogEntry{kind, name, detail, position, value, seconds, world_.time().frameCount, Now(), known});
}

void AudioSystem::SetLogCapacity(std::size_t entries) {
    // At least 2, because Record removes half the capacity: with 1, that half would be 0 and the
    // log would grow without limit.
    logCapacity_ = std::max<std::size_t>(entries, 2);
    log_.reserve(logCapacity_);
}

std::vector<std::string> AudioSystem::FiredEventNames() const {
    std::vector<std::string> out;
    for (const AudioLogEntry& e : log_) {
        if (e.kind == AudioLogKind::CustomEvent) out.emplace_back(e.name);
    }
    return out;
}

// ---------------------------------------------------------------- content

std::vector<std::string> AudioSystem::LoadContent(AudioContent content) {
    // Replaces all content and ends all playback. Within each kind the first recipe with a given
    // name wins and later ones are skipped without an error. Fades in progress vanish with their
    // buses, and their completions are not called.
    std::vector<std::string> errors;
    // The renderer holds pointers into playlists_ and songBuffers_, both of which are replaced
    // below.
    StopSongRenderer();
    {
        // The mixer was given raw sample pointers, so it is silenced before the songs and sounds
        // that own them are cleared.
        MixerLock lock(device_.get());
        mixer_->StopAll();
    }
    songBuffers_.reset();
    songCount_ = 0;
    musicWaiting_ = false;
    for (Voice& v : voices_) v = Voice{};
    buses_.clear();
    sounds_.clear();
    events_.clear();
    playlists_.clear();
    busIndex_.clear();
    soundIndex_.clear();
    eventIndex_.clear();
    playlistIndex_.clear();
    playlist_ = -1;
    song_ = -1;
    playing_ = false;
    paused_ = false;

    for (const BusRecipe& b : content.buses) {
        if (Find(busIndex_, b.name) >= 0) continue;
        if (static_cast<int>(buses_.size()) >= AudioMixer::kBuses) {
            errors.push_back("audio: bus \"" + b.name + "\": more than 32 buses (left out)");
            continue;
        }
        const std::string_view name = Intern(b.name);
        busIndex_.emplace(name, static_cast<int>(buses_.size()));
        buses_.push_back(Bus{name, Clamp01(b.volume), {}});
    }
    for (SoundRecipe& s : content.sounds) {
        if (Find(soundIndex_, s.name) >= 0) continue;
        const std::string_view name = Intern(s.name);
        // Looked up before the recipe is moved into sounds_ below, since s.bus is empty or
        // unspecified after that.
        int bus = Find(busIndex_, s.bus);
        if (bus < 0) {
            errors.push_back("audio: sound \"" + s.name + "\": field \"bus\": no bus \"" + s.bus + "\" (using the first)");
            bus = 0;
            // Index 0 must exist for the fallback, so content without any bus gets an "SFX" bus at
            // full volume.
            if (buses_.empty()) {
                const std::string_view sfx = Intern("SFX");
                busIndex_.emplace(sfx, 0);
                buses_.push_back(Bus{sfx, 1.0f, {}});
            }
        }
        soundIndex_.emplace(name, static_cast<int>(sounds_.size()));
        sounds_.push_back(Sound{name, std::move(s), bus, {}});
    }
    for (const EventRecipe& e : content.events) {
        if (Find(eventIndex_, e.name) >= 0) continue;
        Event ev{Intern(e.name), {}};
        for (const std::string& s : e.sounds) {
            const int sound = Find(soundIndex_, s);
            // A sound name that is not loaded is left out without an error here; the event still
            // fires with the rest.
            if (sound >= 0) ev.sounds.push_back(sound);
        }
        eventIndex_.emplace(ev.name, static_cast<int>(events_.size()));
        events_.push_back(std::move(ev));
    }
    for (PlaylistRecipe& p : content.playlists) {
        if (Find(playlistIndex_, p.name) >= 0) continue;
        // firstSong is the playlist's offset into one array of buffers shared by all playlists.
        // Playlists of 3 and 2 songs get offsets 0 and 3, and songCount_ ends at 5.
        Playlist list{Intern(p.name), std::move(p.songs), {}, songCount_};
        for (const SongRecipe& s : list.songs) list.songNames.push_back(Intern(s.name));
        songCount_ += static_cast<int>(list.songs.size());
        playlistIndex_.emplace(list.name, static_cast<int>(playlists_.size()));
        playlists_.push_back(std::move(list));
    }
    for (std::size_t i = 0; i < buses_.size(); ++i) SetVolumeNow(static_cast<int>(i), buses_[i].volume);
    // Without a device nothing is rendered now; OpenDevice or OpenOfflineOutput does it later.
    if (deviceOpen()) RenderAll();
    for (const std::string& e : errors) Debug::LogError(e);
    return errors;
}

std::vector<std::string> AudioSystem::LoadContentFile(const std::string& path) {
    AudioContent content;
    std::vector<std::string> errors = LoadAudioContentFile(path, content);
    // Only the reading errors are logged here, as LoadContent logs its own; the returned list
    // holds both.
    for (const std::string& e : errors) Debug::LogError(e);
    std::vector<std::string> more = LoadContent(std::move(content));
    errors.insert(errors.end(), more.begin(), more.end());
    return errors;
}

// ---------------------------------------------------------------- device

bool AudioSystem::OpenDevice() {
    // An offline output does not count as done, so asking for real sound goes on to open the
    // device.
    if (device_->isOpen() && !device_->isOffline()) return true;
    StopSongRenderer();
    if (!device_->Open(kSampleRate)) {
        Debug::LogWarning("audio: no sound output (" + device_->lastError() + "); playing silently");
        return false;
    }
    RenderAll();
    return true;
}

// Blocks until every song is rendered, unlike OpenDevice, which returns while songs are still
// being made.
void AudioSystem::OpenOfflineOutput(int sampleRate) {
    StopSongRenderer();
    device_->OpenOffline(sampleRate, 1);
    RenderAll();
    // Listening tools and tests want every song from the first pull.
    WaitForSongs();
}

void AudioSystem::PullOutput(std::span<float> out) {
    // Only offline output is pulled by the caller. In any other state the buffer is filled with
    // silence, so it never keeps stale samples.
    if (!device_->isOffline()) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    device_->Pull(out.data(), static_cast<int>(out.size()));
}

// The device is closed before the mixer is cleared and the buffers are freed. playing_ and the
// current song stay as they are, so opening a device again brings the music back through
// RenderAll.
void AudioSystem::CloseDevice() {
    StopSongRenderer();
    device_->Close();
    mixer_->StopAll();
    songBuffers_.reset();
    musicWaiting_ = false;
}

bool AudioSystem::deviceOpen() const { return device_->isOpen(); }

bool AudioSystem::songsReady() const {
    // False while no buffers exist, which is the case without a device. With a device and no songs
    // at all it is true at once, since 0 equals 0.
    return songBuffers_ != nullptr && songsRendered_.load(std::memory_order_acquire) == songCount_;
}

void AudioSystem::WaitForSongs() {
    if (renderer_.joinable()) renderer_.join();
}

// The flag is read between songs, so this can block for as long as the song in progress takes to
// render. It is cleared after the join, or the next renderer would quit at once. Relaxed order is
// enough because join itself synchronises the threads.
void AudioSystem::StopSongRenderer() {
    stopRenderer_.store(true, std::memory_order_relaxed);
    if (renderer_.joinable()) renderer_.join();
    stopRenderer_.store(false, std::memory_order_relaxed);
}

// Any earlier renderer must have been joined: assigning to a joinable std::thread ends the
// program. RenderAll sees to that.
void AudioSystem::StartSongRenderer() {
    songBuffers_ = std::make_unique<SongBuffer[]>(static_cast<std::size_t>(songCount_));
    songsRendered_.store(0, std::memory_order_relaxed);
    // The current playlist first, so music already asked for is heard soonest.
    std::vector<std::pair<SongBuffer*, const SongRecipe*>> work;
    work.reserve(static_cast<std::size_t>(songCount_));
    const auto add = [&](const Playlist& p) {
        for (std::size_t i = 0; i < p.songs.size(); ++i) {
            // The second song of a playlist with firstSong 3 goes to buffer 4, the same sum
            // PushMusicToMixer and Update use to find it.
            work.emplace_back(&songBuffers_[static_cast<std::size_t>(p.firstSong) + i], &p.songs[i]);
        }
    };
    if (playlist_ >= 0) add(playlists_[static_cast<std::size_t>(playlist_)]);
    for (std::size_t p = 0; p < playlists_.size(); ++p) {
        if (static_cast<int>(p) != playlist_) add(playlists_[p]);
    }
    // The recipes stay put while it runs: content loads and device changes stop it first.
    renderer_ = std::thread([this, work = std::move(work), rate = device_->sampleRate()] {
        for (const auto& [buffer, recipe] : work) {
            if (stopRenderer_.load(std::memory_order_relaxed)) return;
            buffer->samples = RenderSong(*recipe, rate);
            // Set only after samples is complete. The release here pairs with the acquire loads on
            // the main thread, so a reader that sees ready also sees the whole buffer.
            buffer->ready.store(true, std::memory_order_release);
            songsRendered_.fetch_add(1, std::memory_order_acq_rel);
        }
    });
}

// Renders everything at the device's current rate. Voices that were playing are cut off, while
// music that was playing is handed over again at the end.
void AudioSystem::RenderAll() {
    StopSongRenderer();
    std::vector<std::vector<float>> rendered;
    rendered.reserve(sounds_.size());
    // Done before taking the lock, so the audio thread is not held up while sounds are
    // synthesised.
    for (const Sound& s : sounds_) rendered.push_back(RenderSound(s.recipe, device_->sampleRate()));
    {
        MixerLock lock(device_.get());
        // Must come before the sample vectors are replaced, since that frees the memory the mixer
        // was playing from.
        mixer_->StopAll();
        for (Voice& v : voices_) v.active = false;
        for (std::size_t i = 0; i < sounds_.size(); ++i) sounds_[i].samples = std::move(rendered[i]);
        // Volumes changed while no device was open never reached the mixer, so all gains are sent
        // again.
        for (std::size_t i = 0; i < buses_.size(); ++i) mixer_->SetBusGain(static_cast<int>(i), buses_[i].volume);
        mixer_->SetMasterGain(masterVolume_);
    }
    // The old buffers go only now that the mixer has forgotten them.
    songBuffers_.reset();
    StartSongRenderer();
    // The buffers have only just been queued, so this usually marks the song as waiting and Update
    // starts it later.
    if (playing_) PushMusicToMixer();
}

// ---------------------------------------------------------------- sounds

void AudioSystem::FireCustomEvent(std::string_view name, Vector3 position) {
    const int index = Find(eventIndex_, name);
    if (index < 0) {
        WarnOnce(Unknown::Event, name);
        // Unknown events are still logged, marked as not known, so FiredEventNames lists them too.
        Record(AudioLogKind::CustomEvent, Intern(name), {}, position, 0.0f, 0.0f, false);
        return;
    }
    const Event& e = events_[static_cast<std::size_t>(index)];
    Record(AudioLogKind::CustomEvent, e.name, {}, position);
    for (const int sound : e.sounds) StartVoice(sound);
}

void AudioSystem::PlaySound(std::string_view group, Vector3 position) {
    const int index = Find(soundIndex_, group);
    if (index < 0) {
        WarnOnce(Unknown::Sound, group);
        Record(AudioLogKind::SoundPlay, Intern(group), {}, position, 0.0f, 0.0f, false);
        return;
    }
    Record(AudioLogKind::SoundPlay, sounds_[static_cast<std::size_t>(index)].name, {}, position);
    StartVoice(index);
}

void AudioSystem::StopSound(std::string_view group) {
    const int index = Find(soundIndex_, group);
    if (index < 0) {
        WarnOnce(Unknown::Sound, group);
        return;
    }
    Record(AudioLogKind::SoundStop, sounds_[static_cast<std::size_t>(index)].name);
    for (int i = 0; i < kVoices; ++i) {
        if (voices_[static_cast<std::size_t>(i)].active && voices_[static_cast<std::size_t>(i)].sound == index) StopVoice(i);
    }
}

bool AudioSystem::IsSoundPlaying(std::string_view group) const {
    const int index = Find(soundIndex_, group);
    for (const Voice& v : voices_) {
        // An unknown group has index -1, which must not match a voice. A finished one-shot counts
        // as playing until the next Update retires it.
        if (v.active && v.sound == index && index >= 0) return true;
    }
    return false;
}

// Voices are tracked even without a device, so IsSoundPlaying and VoicesOnBus give the same
// answers when silent.
void AudioSystem::StartVoice(int sound) {
    const Sound& s = sounds_[static_cast<std::size_t>(sound)];
    // A free voice, or else the one that started longest ago.
    int slot = 0;
    std::uint64_t oldest = UINT64_MAX;
    for (int i = 0; i < kVoices; ++i) {
        const Voice& v = voices_[static_cast<std::size_t>(i)];
        if (!v.active) {
            slot = i;
            break;
        }
        // With every slot busy and orders 7, 4 and 9, the voice with 4 is replaced, looping or
        // not.
        if (v.order < oldest) {
            oldest = v.order;
            slot = i;
        }
    }
    Voice& v = voices_[static_cast<std::size_t>(slot)];
    // The end time is filled in for loops as well, but Update ignores it for them. The slot number
    // is also the mixer's voice number.
    v = Voice{sound, s.bus, Now() + static_cast<double>(s.recipe.duration), ++voiceOrder_, s.recipe.loop, true};
    if (deviceOpen() && !s.samples.empty()) {
        MixerLock lock(device_.get());
        mixer_->Play(slot, s.samples.data(), s.samples.size(), s.recipe.volume, s.bus, s.recipe.loop);
    }
}

void AudioSystem::StopVoice(int slot) {
    voices_[static_cast<std::size_t>(slot)].active = false;
    if (deviceOpen()) {
        MixerLock lock(device_.get());
        mixer_->Stop(slot);
    }
}

// ---------------------------------------------------------------- buses

float AudioSystem::GetBusVolume(std::string_view bus) { return buses_[static_cast<std::size_t>(BusIndex(bus))].volume; }

void AudioSystem::SetVolumeNow(int bus, float volume) {
    buses_[static_cast<std::size_t>(bus)].volume = volume;
    if (deviceOpen()) {
        MixerLock lock(device_.get());
        mixer_->SetBusGain(bus, volume);
    }
}

// Takes over from a running fade, whose completion is dropped without being called.
void AudioSystem::SetBusVolume(std::string_view bus, float volume) {
    const int index = BusIndex(bus);
    if (buses_.empty()) return;
    Bus& b = buses_[static_cast<std::size_t>(index)];
    b.fade = Fade{};
    Record(AudioLogKind::BusVolume, b.name, {}, {}, Clamp01(volume));
    SetVolumeNow(index, Clamp01(volume));
}

void AudioSystem::FadeBusToVolume(std::string_view bus, float volume, float seconds, std::function<void()> onComplete) {
    const int index = BusIndex(bus);
    if (buses_.empty()) return;
    Bus& b = buses_[static_cast<std::size_t>(index)];
    const float target = Clamp01(volume);
    Record(AudioLogKind::BusFade, b.name, {}, {}, target, seconds);
    // Finishes within the call, completion included, and so keeps a zero length out of the
    // division in Update.
    if (seconds <= 0.0f) {
        b.fade = Fade{};
        SetVolumeNow(index, target);
        Record(AudioLogKind::BusFadeDone, b.name, {}, {}, target);
        if (onComplete) onComplete();
        return;
    }
    // Starts from the volume reached so far, so replacing a fade midway causes no jump. The
    // replaced fade's completion is not called.
    b.fade = Fade{true, b.volume, target, Now(), static_cast<double>(seconds), std::move(onComplete)};
}

bool AudioSystem::IsBusFading(std::string_view bus) { return buses_[static_cast<std::size_t>(BusIndex(bus))].fade.active; }

void AudioSystem::StopBus(std::string_view bus) {
    const int index = BusIndex(bus);
    if (buses_.empty()) return;
    Record(AudioLogKind::BusStop, buses_[static_cast<std::size_t>(index)].name);
    for (int i = 0; i < kVoices; ++i) {
        if (voices_[static_cast<std::size_t>(i)].active && voices_[static_cast<std::size_t>(i)].bus == index) StopVoice(i);
    }
}

// An unknown bus is created by the lookup and gives 0, unless all buses are taken, when bus 0 is
// counted.
int AudioSystem::VoicesOnBus(std::string_view bus) {
    const int index = BusIndex(bus);
    int n = 0;
    for (const Voice& v : voices_) n += (v.active && v.bus == index) ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------- volumes

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = Clamp01(volume);
    Record(AudioLogKind::MasterVolume, {}, {}, {}, masterVolume_);
    PushMasterToMixer();
}

void AudioSystem::SetPlaylistMasterVolume(float volume) {
    playlistMasterVolume_ = Clamp01(volume);
    Record(AudioLogKind::PlaylistMasterVolume, {}, {}, {}, playlistMasterVolume_);
    PushMasterToMixer();
}

void AudioSystem::PushMasterToMixer() {
    if (!deviceOpen()) return;
    {
        MixerLock lock(device_.get());
        mixer_->SetMasterGain(masterVolume_);
    }
    // The music gain combines the playlist master with the current song's own volume: 0.5 and 0.8
    // give 0.4. With no current song the second factor is 1.
    const float song = (playlist_ >= 0 && song_ >= 0)
                           ? playlists_[static_cast<std::size_t>(playlist_)].songs[static_cast<std::size_t>(song_)].volume
                           : 1.0f;
    mixer_->SetMusicGain(playlistMasterVolume_ * song);
}

// ---------------------------------------------------------------- playlists

std::string_view AudioSystem::currentPlaylistName() const {
    return playlist_ >= 0 ? playlists_[static_cast<std::size_t>(playlist_)].name : std::string_view{};
}

std::string_view AudioSystem::currentSongName() const {
    if (playlist_ < 0 || song_ < 0) return {};
    return playlists_[static_cast<std::size_t>(playlist_)].songNames[static_cast<std::size_t>(song_)];
}

// An unknown playlist leaves the current music untouched. One without songs becomes current with
// song -1, which plays silence.
void AudioSystem::StartPlaylist(std::string_view playlist) {
    const int index = Find(playlistIndex_, playlist);
    if (index < 0) {
        WarnOnce(Unknown::Playlist, playlist);
        return;
    }
    // Set before StartSong, which reads playlist_ for its log entry and for the samples.
    playlist_ = index;
    const Playlist& p = playlists_[static_cast<std::size_t>(index)];
    Record(AudioLogKind::PlaylistStart, p.name, p.songNames.empty() ? std::string_view{} : p.songNames.front());
    StartSong(p.songs.empty() ? -1 : 0, AudioLogKind::SongStart);
}

void AudioSystem::StartPlaylist(std::string_view playlist, std::string_view song) {
    const int index = Find(playlistIndex_, playlist);
    if (index < 0) {
        WarnOnce(Unknown::Playlist, playlist);
        return;
    }
    const Playlist& p = playlists_[static_cast<std::size_t>(index)];
    int at = -1;
    for (std::size_t i = 0; i < p.songNames.size(); ++i) {
        // There is no early exit, so if a name occurs twice the later song is chosen.
        if (p.songNames[i] == song) at = static_cast<int>(i);
    }
    if (at < 0) {
        // The joined name makes the warning appear once per playlist and song pair; playback then
        // falls back to the first song.
        WarnOnce(Unknown::Song, std::string(playlist) + "/" + std::string(song));
        at = p.songs.empty() ? -1 : 0;
    }
    playlist_ = index;
    Record(AudioLogKind::PlaylistStart, p.name, at >= 0 ? p.songNames[static_cast<std::size_t>(at)] : std::string_view{});
    StartSong(at, AudioLogKind::SongStart);
}

// playlist_ must already be set. A song of -1 is allowed and logs nothing.
void AudioSystem::StartSong(int song, AudioLogKind kind) {
    song_ = song;
    playing_ = true;
    paused_ = false;
    songElapsed_ = 0.0;
    if (song >= 0) Record(kind, currentPlaylistName(), currentSongName());
    PushMusicToMixer();
}

// Sends the whole music state: samples, gain and pause. If the song is not rendered yet the mixer
// gets null samples and musicWaiting_ makes Update try again.
void AudioSystem::PushMusicToMixer() {
    if (!deviceOpen()) return;
    const float* samples = nullptr;
    std::size_t count = 0;
    float volume = 1.0f;
    musicWaiting_ = false;
    if (playlist_ >= 0 && song_ >= 0 && playing_) {
        const Playlist& p = playlists_[static_cast<std::size_t>(playlist_)];
        volume = p.songs[static_cast<std::size_t>(song_)].volume;
        const SongBuffer* buffer =
            songBuffers_ != nullptr ? &songBuffers_[static_cast<std::size_t>(p.firstSong + song_)] : nullptr;
        if (buffer != nullptr && buffer->ready.load(std::memory_order_acquire)) {
            samples = buffer->samples.data();
            count = buffer->samples.size();
        } else {
            musicWaiting_ = true;
        }
    }
    // A song that hands over is replaced by the next one at its end, so the buffer always loops.
    mixer_->SetMusic(samples, count, true);
    mixer_->SetMusicGain(playlistMasterVolume_ * volume);
    mixer_->SetMusicPaused(paused_);
}

void AudioSystem::PausePlaylist() {
    // Pausing also halts songElapsed_, because Update only advances it while not paused, so the
    // song's end moves back by the length of the pause.
    if (playlist_ < 0 || !playing_ || paused_) return;
    paused_ = true;
    Record(AudioLogKind::PlaylistPause, currentPlaylistName(), currentSongName());
    if (deviceOpen()) mixer_->SetMusicPaused(true);
}

void AudioSystem::UnpausePlaylist() {
    if (playlist_ < 0 || !paused_) return;
    paused_ = false;
    Record(AudioLogKind::PlaylistUnpause, currentPlaylistName(), currentSongName());
    if (deviceOpen()) mixer_->SetMusicPaused(false);
}

// Works after StopPlaylist too, since that keeps the current playlist, and always goes back to the
// first song.
void AudioSystem::RestartPlaylist() {
    if (playlist_ < 0) return;
    const Playlist& p = playlists_[static_cast<std::size_t>(playlist_)];
    Record(AudioLogKind::PlaylistRestart, p.name, p.songNames.empty() ? std::string_view{} : p.songNames.front());
    StartSong(p.songs.empty() ? -1 : 0, AudioLogKind::SongStart);
}

void AudioSystem::StopPlaylist() {
    if (playlist_ < 0 || !playing_) return;
    playing_ = false;
    paused_ = false;
    Record(AudioLogKind::PlaylistStop, currentPlaylistName(), currentSongName());
    // Otherwise Update would keep a stopped song marked as waiting for its buffer.
    musicWaiting_ = false;
    if (deviceOpen()) mixer_->SetMusic(nullptr, 0, true);
}

// ---------------------------------------------------------------- frame

void AudioSystem::Update(float /*dt*/, float unscaledDt) {
    const double now = Now();
    // Indexed rather than a range loop: a completion may name an unknown bus, and BusIndex then
    // adds to buses_, which could invalidate iterators.
    for (std::size_t i = 0; i < buses_.size(); ++i) {
        Bus& b = buses_[i];
        if (!b.fade.active) continue;
        // A fade from 1 to 0 over 2 seconds, 0.5 seconds in, has f = 0.25 and sets the volume to
        // 0.75.
        const double f = (now - b.fade.start) / b.fade.seconds;
        if (f + kTimeEpsilon < 1.0) {
            SetVolumeNow(static_cast<int>(i), b.fade.from + (b.fade.to - b.fade.from) * static_cast<float>(f));
            continue;
        }
        // Taken out first: the completion may start a new fade on this bus.
        std::function<void()> done = std::move(b.fade.done);
        const float to = b.fade.to;
        b.fade = Fade{};
        // Sets the exact target, so no rounding from the interpolation remains.
        SetVolumeNow(static_cast<int>(i), to);
        Record(AudioLogKind::BusFadeDone, b.name, {}, {}, to);
        // Called last, because b may no longer be valid once the completion has added a bus.
        if (done) done();
    }
    for (int i = 0; i < kVoices; ++i) {
        Voice& v = voices_[static_cast<std::size_t>(i)];
        // Only frees the slot. Looping voices stay until they are stopped, replaced, or cleared by
        // a reload or new rendering.
        if (v.active && !v.loop && now + kTimeEpsilon >= v.end) v.active = false;
    }
    if (musicWaiting_ && playing_ && playlist_ >= 0 && song_ >= 0) {
        const Playlist& p = playlists_[static_cast<std::size_t>(playlist_)];
        if (songBuffers_ != nullptr && songBuffers_[static_cast<std::size_t>(p.firstSong + song_)].ready.load(std::memory_order_acquire)) {
            // Times the song from when it is first heard. Without this, one that waited 2 seconds
            // for its buffer would hand over 2 seconds before its end.
            songElapsed_ = 0.0;
            PushMusicToMixer();
        }
    }
    if (playlist_ >= 0 && song_ >= 0 && playing_ && !paused_) {
        songElapsed_ += unscaledDt;
        const Playlist& p = playlists_[static_cast<std::size_t>(playlist_)];
        const SongRecipe& s = p.songs[static_cast<std::size_t>(song_)];
        if (!s.loop && songElapsed_ + kTimeEpsilon >= static_cast<double>(s.lengthSeconds())) {
            // Wraps at the end of the list: after song 2 of 3 (counted from 0) comes (2 + 1) % 3 =
            // 0. A single song that does not loop simply starts again, with a new log entry.
            StartSong((song_ + 1) % static_cast<int>(p.songs.size()), AudioLogKind::SongStart);
        }
    }
}

}  // namespace Engine

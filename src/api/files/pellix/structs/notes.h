#pragma once

// Notes, audio comments and spectral mask bands: record kinds no file of the program holds.

#include "api/files/pellix/structs/common.h"

namespace tervalis::pellix {

struct note_struct {
    header_struct header;
    std::optional<QString> notes;

    using self = note_struct;
    static constexpr auto layout = std::tuple{
        layout::field("header", &self::header, layout::sub<header_struct>),
        layout::field("notes", &self::notes, layout::text<241>),
        layout::pad(3),
    };
};

struct audio_note_struct {
    header_struct header;
    std::uint16_t no_fr = 0;

    using self = audio_note_struct;
    static constexpr auto layout = std::tuple{
        layout::field("header", &self::header, layout::sub<header_struct>),
        layout::field("no_fr", &self::no_fr, layout::u16),
        layout::pad(2),
    };
};

struct audio_sample_struct {
    header_struct header;
    QByteArray audiotag;

    using self = audio_sample_struct;
    static constexpr auto layout = std::tuple{
        layout::field("header", &self::header, layout::sub<header_struct>),
        layout::field("audiotag", &self::audiotag, layout::bytes<16000>),
    };
};

struct spectral_mask_struct {
    header_struct header;
    float lf = 0.0f;
    float hf = 0.0f;
    float warning = 0.0f;
    float alarm = 0.0f;

    using self = spectral_mask_struct;
    static constexpr auto layout = std::tuple{
        layout::field("header", &self::header, layout::sub<header_struct>),
        layout::field("lf", &self::lf, layout::f32),
        layout::field("hf", &self::hf, layout::f32),
        layout::field("warning", &self::warning, layout::f32),
        layout::field("alarm", &self::alarm, layout::f32),
    };
};

static_assert(record_size<note_struct>() == 296);
static_assert(record_size<audio_note_struct>() == 56);
static_assert(record_size<audio_sample_struct>() == 16052);
static_assert(record_size<spectral_mask_struct>() == 68);

}  // namespace tervalis::pellix

#pragma once

#include "tools/sample/Canvas.h"
#include "tools/vorbis/VorbisWriter.h"

#include <string>

// What the sample game shows and plays.
namespace nf::tools
{

struct SampleImage
{
    std::string Id;
    CCanvas Canvas;
    int FrameCount = 1; ///< More than one make an animation that loops.
    int FrameDelayMs = 0;
};

struct SampleSound
{
    std::string Id;
    PcmSound Sound;
};

/// A publisher logo, written as a JPEG file.
struct SampleLogo
{
    std::string Path;
    CCanvas Canvas;
    bool KeepExisting = false; ///< The splash recognises this file by its digest, so it is written only once.
};

struct SampleVideo
{
    std::string Path; ///< Under "videos/".
    std::vector<uint8_t> Bytes;
};

/// The parts that the GUI templates are built from.
std::vector<SampleImage> PaintSkin();
/// The illustrations and the cursors.
std::vector<SampleImage> PaintPictures();
std::vector<SampleSound> SynthesiseSounds();
/// The layers of the sample's clips and the images of its particles.
std::vector<SampleImage> PaintClipImages();
/// The main menu's backgrounds and the layers over them.
std::vector<SampleImage> PaintMenuImages();
/// The backgrounds and objects of the quest's scenes.
std::vector<SampleImage> PaintQuestScenes();
/// The rooms and close-ups of the house, their objects, and the close-ups' frame.
std::vector<SampleImage> PaintHouse();
/// A room of the house: a wall with a skirting and a floor, 1024 x 768.
CCanvas PaintRoom(Color wall, Color floor);
CCanvas& PaintDoorway(CCanvas& canvas, RectF rect);
/// A close-up: a surface of its own colour with a soft vignette.
CCanvas PaintCloseup(uint32_t width, uint32_t height, Color top, Color bottom);
/// The close-ups of the book, the clock and the music box, and the hall, with their puzzles.
std::vector<SampleImage> PaintPuzzleRooms();
std::vector<SampleSound> SynthesisePuzzleRoomSounds();
/// The east wing: the winter garden, the laboratory, the secret corridor, the workshop and the torture room.
std::vector<SampleImage> PaintEastWing();
std::vector<SampleSound> SynthesiseEastWingSounds();
/// The drawings of the notes that the east wing's puzzles add.
std::vector<SampleImage> PaintEastWingNotes();
/// The splash's logos.
std::vector<SampleLogo> PaintLogos();
/// The in-game screen's item bar and hint button, with the images of their clips and trail.
std::vector<SampleImage> PaintHud();
std::vector<SampleSound> SynthesiseHudSounds();
/// The game's cursors beside the engine's own.
std::vector<SampleImage> PaintGameCursors();
/// The tutorial's arrow and the panel of its help clips.
std::vector<SampleImage> PaintTutorialImages();
/// The sounds of the game play: the opening cutscene's.
std::vector<SampleSound> SynthesiseGamePlaySounds();
/// The in-game screen's images, its clips' images and its sounds (file names in lower case).
std::vector<SampleImage> PaintScreenImages();
std::vector<SampleImage> PaintScreenClipImages();
std::vector<SampleSound> SynthesiseScreenSounds();
/// The journal, the map, the character lines and bubbles, the way-out arrows, the menu button and the credits.
std::vector<SampleImage> PaintJournal();
/// The journal's opening and the turn of a page.
std::vector<SampleSound> SynthesiseJournalSounds();
/// The hidden-object scene's objects, the things it gives and its effects' images.
std::vector<SampleImage> PaintHiddenObjects();
/// The hidden-object scene's panel, banner and banner button.
std::vector<SampleImage> PaintHiddenObjectScreen();
/// The hidden-object scene's sounds and the fireplace's ambient loops.
std::vector<SampleSound> SynthesiseHiddenObjectSounds();
/// Opaque Theora and WebM videos, and the colour and alpha files of translucent ones.
std::vector<SampleVideo> FilmVideos();

} // namespace nf::tools

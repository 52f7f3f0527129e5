/*
 * Holds one small set of scripts as XML and as the image expected from it, and builds minimal XML
 * around blocks a test supplies. MakeSmallScriptImage writes the expected values by hand and never
 * looks at the XML, so the two must be edited together. Its blocks refer to one another by the
 * numbers that the guid texts turn into, so changing one guid also means changing the conditions,
 * unblockers, blockers, loops and members that name it.
 */
#include "tests/support/quest/TestScripts.h"

namespace nf::test
{

// The contents of the scenes come in the opposite order to the Structure element, guid "B" before
// "A"; the expected image follows the Structure. The tags inside input lists vary (input, i, x)
// because the guid attribute is what counts there.
const std::string_view kSmallScriptXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<quest>
  <Structure>
    <level id="harbour">
      <scene id="pier" guid="A"/>
      <note guid="B"/>
      <group id="closeups">
        <scene id="boathouse" guid="B"/>
      </group>
    </level>
    <level id="second">
      <scene id="pier" guid="A"/>
    </level>
  </Structure>
  <scene_content guid="B"/>
  <scene_content guid="A">
    <scripts>
      <action_block guid="1" id="take_lantern" object="lantern" active_object="" ignored_by_hint="true">
        <condition_inputs><input guid="3"/></condition_inputs>
        <unblock_inputs><i guid="4"/><i guid="5"/></unblock_inputs>
        <correct_commands>
          <sequence>
            <hide b="2" a="1"/>
            <sleep><argument time="500"/></sleep>
          </sequence>
          <ignored/>
        </correct_commands>
        <commands active_object="pier/key"><show object="lantern"/></commands>
        <commands active_object=""/>
      </action_block>
      <environment_block guid="2" id="env" object="boat">
        <block_inputs><x guid="1"/></block_inputs>
        <commands active_object="item"><play_sound name="chime"/></commands>
      </environment_block>
      <auto_action_block guid="3" id="auto">
        <commands><parallel><show object="lantern" time="500"/><sequence/></parallel></commands>
        <unblock_inputs><x guid="1"/></unblock_inputs>
      </auto_action_block>
      <scene_block guid="4" id="to_boathouse" object="door_area" scene="boathouse">
        <postopen_commands><stop_video object="v"/></postopen_commands>
      </scene_block>
      <minigame_block guid="5" id="mg" minigame="safe" pos="1 2" ignored_by_hint="true">
        <arguments><a key="code" value="1234"/><b key="tries" value="3"/></arguments>
        <unblock_inputs><x guid="1"/></unblock_inputs>
        <commands><play_animation object="lantern"/></commands>
      </minigame_block>
      <scene_event_block guid="6" id="ev" event="open"><commands><mark/></commands></scene_event_block>
      <group guid="7" id="grp">
        <unblock_inputs><x guid="1"/></unblock_inputs>
        <column>
          <action_block guid="8" id="member" object="rope"/>
          <group guid="9" id="inner">
            <column><action_block guid="a" id="too_deep"/></column>
          </group>
        </column>
      </group>
      <cycle guid="b" id="cyc">
        <loop_blocks><x guid="8"/></loop_blocks>
        <column><x guid="1"/></column>
      </cycle>
      <or_block guid="c" id="or"><inputs><x guid="1"/><x guid="2"/></inputs></or_block>
    </scripts>
  </scene_content>
</quest>
)";

ScriptImage MakeSmallScriptImage()
{
    using Block = ScriptImage::Block;
    // Guid texts of one character: '1'-'9' are 2-10, 'a'-'c' 37-39, 'A' 11, 'B' 12.
    std::vector<Block> blocks;
    Block action = MakeBlock(ScriptImage::Action, 2, "take_lantern", "lantern");
    // The extra flag lies above the tree bits, so the same ignored_by_hint="true" is 4 here, where
    // a block can have two trees, and 2 in the minigame block, which has one.
    action.ExtraFlags = 4;
    action.Conditions = {4};
    action.Unblockers = {5, 6};
    // The arguments of hide are expected sorted by key, a before b, although the XML has b first.
    // The time in sleep's child element becomes an argument of sleep itself, and the ignored
    // element after the sequence leaves no trace, as one root is kept.
    action.Trees[0] =
        MakeSequence({MakeCommand("hide", {{"a", "1"}, {"b", "2"}}), MakeCommand("sleep", {{"time", "500"}})});
    // The second commands element has an empty item and no command, yet it keeps its entry,
    // without a tree.
    action.Entries = {{"pier/key", MakeCommand("show", {{"object", "lantern"}})}, {"", std::nullopt}};
    blocks.push_back(action);
    // Though written inside the group's column, this block is listed among the scene's blocks as
    // well, and the group refers to it by guid 9.
    blocks.push_back(MakeBlock(ScriptImage::Action, 9, "member", "rope"));

    Block environment = MakeBlock(ScriptImage::Environment, 3, "env", "boat");
    environment.Blockers = {2};
    environment.Entries = {{"item", MakeCommand("play_sound", {{"name", "chime"}})}};
    blocks.push_back(environment);

    Block automatic = MakeBlock(ScriptImage::AutoAction, 4, "auto");
    automatic.Unblockers = {2};
    automatic.Trees[0] =
        MakeParallel({MakeCommand("show", {{"object", "lantern"}, {"time", "500"}}), MakeSequence({})});
    blocks.push_back(automatic);

    Block scene = MakeBlock(ScriptImage::SceneBlock, 5, "to_boathouse", "door_area");
    scene.Name2 = "boathouse";
    // With no preopen commands, slot 0 stays empty; the postopen tree must not move up into it.
    scene.Trees[1] = MakeCommand("stop_video", {{"object", "v"}});
    blocks.push_back(scene);

    Block minigame = MakeBlock(ScriptImage::Minigame, 6, "mg");
    minigame.Name2 = "safe";
    minigame.ExtraFlags = 2;
    // Keys and values come from the attributes, not from the tags a and b. The pos attribute has
    // no counterpart in the expected block.
    minigame.Arguments = {{"code", "1234"}, {"tries", "3"}};
    minigame.Unblockers = {2};
    minigame.Trees[0] = MakeCommand("play_animation", {{"object", "lantern"}});
    blocks.push_back(minigame);

    Block event = MakeBlock(ScriptImage::SceneEvent, 7, "ev");
    event.ExtraFlags = 2;
    event.Trees[0] = MakeCommand("mark");
    blocks.push_back(event);

    Block group = MakeBlock(ScriptImage::Group, 8, "grp");
    group.Unblockers = {2};
    group.Members = {9, 10};
    blocks.push_back(group);
    Block inner = MakeBlock(ScriptImage::Group, 10, "inner");
    // Guid 37 is the "a" of too_deep. The inner group still names it as a member, but no block is
    // expected for it, since it lies in a group within a group.
    inner.Members = {37};
    blocks.push_back(inner);

    Block cycle = MakeBlock(ScriptImage::Cycle, 38, "cyc");
    cycle.Loops = {9};
    cycle.Members = {2};
    blocks.push_back(cycle);

    Block any = MakeBlock(ScriptImage::Or, 39, "or");
    any.Members = {2, 3};
    blocks.push_back(any);

    const ScriptImage::Scene pier{11, blocks};
    ScriptImage image;
    // The pier is written out in full in both levels that list it, not shared. The boathouse has
    // guid 12 and no blocks, as its scene_content is empty.
    image.Levels = {{"harbour", {pier, {12, {}}}}, {"second", {pier}}};
    return image;
}

// The blocks are pasted in unescaped, so they must be well-formed XML themselves; empty text gives
// an empty scripts element. The scene's guid "A" is 11 in the image.
std::string MakeScriptXml(std::string_view blocks)
{
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<quest><Structure><level id="level"><scene id="scene" guid="A"/></level></Structure>
<scene_content guid="A"><scripts>)") +
           std::string(blocks) + "</scripts></scene_content></quest>\n";
}

} // namespace nf::test

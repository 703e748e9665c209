// Ends a mission in the gameplay scene. Triggers, the target counter and the
// player's health start one of three timed chains (normal completion,
// completion after a rescue cutscene, failure); each chain takes the controls
// away, shows its result panel and freezes the world. Also owns the pause
// panel and the buttons of the result panels, and the flag that sends the
// main menu straight to the level selection.
#pragma once

#include "engine/core/Reflection.h"
#include "foundation/MenuReturn.h"
#include "gameplay/LevelThings.h"
#include "services/PlaceholderName.h"

namespace hb {

class Text;

class GameStat : public Component {
  HB_COMPONENT(GameStat)
 public:
  static inline Ref<GameStat> instance;  // this scene's controller; a duplicate removes itself
  // 1 after Next on a result panel, 0 once a gameplay scene wakes.
  static inline int& Dummy = MenuReturn::Dummy;

  Ref<GameObject> CompletePanel;
  Ref<GameObject> FailPanel;
  Ref<GameObject> PausePanel;
  Ref<GameObject> loading;
  Ref<GameObject> AttackButton;
  Ref<GameObject> RunButton;
  Ref<GameObject> JoyStickButton;
  Ref<GameObject> Trackpad;
  Ref<GameObject> MiniMap;
  Ref<GameObject> TpCamera;  // carries TPCamera and the "RotationalCamera" clip
  Ref<Text> NamePlate;

  // Chain entry points: the panel follows 13 s, 5 s and 3 s later.
  void CompleteFun1();
  void CompleteFun1_2();
  void FailFun1();
  // Chain steps, run as delayed calls by name.
  void CompleteFun2();
  void CompleteFun2_2();
  void CompleteFun3();
  void FailFun2();

  // Buttons.
  void Pause();
  void Resume();
  void Next();
  void Home();
  void Restart();

  void Awake() override;
  void Start() override;

  // A mission ends one way. Its outcome is decided by the first result panel
  // shown (or by the level session's time limit running out), and the other
  // outcome is then ignored. Until then both chains may run: the first panel
  // stops the clock, holding the other chain.
  enum class Outcome { None, Won, Lost };
  Outcome outcome() const { return outcome_; }
  bool Decide(Outcome wanted);
  // A chain has begun or an outcome is decided: the time limit stops.
  bool underWay() const { return underWay_ || outcome_ != Outcome::None; }

 private:
  void ControlsAway(bool flyAround);
  void PanelServices(PlaceholderName placement);
  void LeaveServices();
  void ShowWhatWasWon(int level);

  bool Refuses(Outcome wanted);
  bool AlreadyLost() const;
  // The current level's end cutscene record, or null.
  const LevelThings::levels* EndCutscene() const;

  bool paid_ = false;  // the reward of this scene has been paid
  bool underWay_ = false;
  Outcome outcome_ = Outcome::None;
};

}  // namespace hb

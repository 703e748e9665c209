// The character shop, the whole of the VehicleSelection scene: pages through
// the horses one at a time with their prices, buys a locked horse with the
// player's cash, pays the one-time free cash and the rewarded videos, and
// leaves for the mission with the chosen horse or back to the main menu.
// Every button of the scene is wired to one of its operations.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace hb {

class AudioSource;
class Button;
class Text;

class VehicleManager : public Component {
  HB_COMPONENT(VehicleManager)
 public:
  static constexpr int kFreeCash = 500;
  static constexpr int kOneVideoCash = 100;

  static inline Ref<VehicleManager> instance;  // the live shop

  Ref<GameObject> playerCamera;  // off while a dialogue is open
  std::vector<Ref<GameObject>> players;
  std::vector<Ref<GameObject>> playersSpecification;
  std::vector<int> playersPrice;
  Ref<GameObject> insufficientCash;
  Ref<GameObject> rightBTN, leftBTN;
  Ref<GameObject> buyBTN, nextBTN;
  Ref<GameObject> loading;
  Ref<GameObject> awardedDialogue;
  Ref<GameObject> watch_Confirmation_Simple;
  Ref<GameObject> inSufficient_Cash_Dialogue;
  Ref<Text> playerCash;
  Ref<Text> playerPrice;
  Ref<Text> rewardedCash;
  Ref<Button> freeCashBTN;
  int currentPlayerIndex = 0;
  Ref<AudioSource> button_Click;
  Ref<AudioSource> coin_Adding_Sound;
  int rewarded_Video_Num = 0;
  int cash = 0;
  int temp_Cash = 0;
  int add_Cash = 0;

  // Display choices of the scene (the defaults keep the plain texts).
  std::string cashFormat = "{##}";  // `playerCash`, its count-up, `playerPrice` and the offers' amounts
  std::string rewardFormat;         // `rewardedCash`; empty: "500 Cash", "100", "1000 Cash"
  bool openOnSelected = false;      // open on the horse stored under SelectedPlayer when it is owned
  Ref<GameObject> priceTag;         // shown for a horse not owned ...
  Ref<GameObject> ownedTag;         // ... and this one for an owned horse instead
  std::vector<Ref<Text>> offerTexts;  // progress of offers 1, 2 and 3: "1/2 VIDEOS: 500"
  std::string notEnoughFormat;      // when set, Buy without the cash says so on the store ("{##}" the price)

  void Right();
  void Left();
  void Buy_Character();
  void Next_Level();
  void BackButton();
  void Open_Cash_Bundle();
  void FreeCash();
  void Show_One_Rewarded_Video();
  void Set_Rewarded_Video_Num(int num);
  void Show_More_Rewarded_Video();
  void Enable_GameObject(GameObject* gb);
  void Disable_GameObject(GameObject* gb);
  void Disbale_Awarded_Dialogue();
  void Update_Cash(int addCash);

  void Singleton();
  void Initialize_Players();
  void Check_Character_Unlock();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  Task Cash_Animation();
  void Click();
  void Camera(bool on);
  void ShowPlayer(int index, bool on);
  void ShowPrice();
  void ShowCash(int total);
  void ShowOffers();
  std::string RewardText(int amount, const char* plain) const;
  int Count() const { return static_cast<int>(players.size()); }
  int UnlockValue() const;
  void OneVideoWatched();
  void MoreVideosWatched();
  // Counts a completed view of offer `n` and pays the offer at its goal;
  // the cash paid, or 0.
  static int CountOfferView(int n);
  void ReportMissing();
  int countUps_ = 0;  // count-ups started and not yet ended
  Ref<GameObject> storeOpen_;  // the store overlay Buy opened
  bool waitingForStore_ = false;  // the camera is off until it closes
};

}  // namespace hb

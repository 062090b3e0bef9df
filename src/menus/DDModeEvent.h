// The story-event screen (mode 21) of the mission campaign: after some missions up to four
// persons speak in word balloons over a question with two answers. The answer is stored in the
// campaign, where it steers the next mission; the screen then goes on to the debriefing.
#pragma once

#include <cstdint>
#include <string>

#include "nations/EventQueue.h"
#include "shell/DDMode.h"

class CDDStaticScene;

constexpr int EVENT_SPEAKER_SLOTS = 4;
constexpr int EVENT_SOUND_MUSIC = 44;
// Scene ids: the answers 0 and 1, the text panel 3, portraits 4 + i, balloons 9 + i.
enum : int32_t {
  EVENT_LEFT_ANSWER = 0,
  EVENT_RIGHT_ANSWER = 1,
  EVENT_TEXT_PANEL = 3,
  EVENT_DESCRIPTION = 3,  // text block
  EVENT_PORTRAIT = 4,
  EVENT_BALLOON = 9,
};

class CDDModeEvent : public CDDMode {
 public:
  ~CDDModeEvent() override;

  CDDInterModeData* SignalModeChange(int nNextMode) override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  void Release() override;

  virtual std::string GetBackgroundFileName(int32_t nMission) const = 0;
  virtual bool IsEventMission(int32_t nMission) const = 0;
  virtual const char* GetLeftAnswerKey(int32_t nMission) const = 0;
  virtual const char* GetRightAnswerKey(int32_t nMission) const = 0;
  virtual void Animate() = 0;
  virtual const char* GetDescriptionKey(int32_t nMission) const = 0;
  virtual void ChooseSpeakers(int32_t nMission) = 0;

  CCampaignData* GetCampaign() const { return m_EventInfo.m_pCampaignData; }
  // The campaign's last mission, which chooses the event; -1 without a campaign.
  int32_t LastMission() const;

  CEventInfo m_EventInfo;  // its campaign is the screen's until handed on

 protected:
  explicit CDDModeEvent(CDDInterModeDataObj* pData);
  void DeleteScene();

  CDDStaticScene* m_pStaticScene = nullptr;  // owned; also m_pScene
};

class CDDModeEventUlvo : public CDDModeEvent {
 public:
  explicit CDDModeEventUlvo(CDDInterModeDataObj* pData);
  HRESULT Init() override;
  HRESULT SpecificAction() override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  CDDInterModeData* SignalModeChange(int nNextMode) override;

  std::string GetBackgroundFileName(int32_t nMission) const override;
  bool IsEventMission(int32_t nMission) const override;
  const char* GetLeftAnswerKey(int32_t nMission) const override;
  const char* GetRightAnswerKey(int32_t nMission) const override;
  void Animate() override;
  const char* GetDescriptionKey(int32_t nMission) const override;
  void ChooseSpeakers(int32_t nMission) override;
  bool HasSpeaker() const;

  int32_t m_nSpeakerIDs[EVENT_SPEAKER_SLOTS] = {-1, -1, -1, -1};
  int32_t m_anCandidates[EVENT_SPEAKER_SLOTS] = {-1, -1, -1, -1};  // one candidate per slot
  std::string m_strKeys[EVENT_SPEAKER_SLOTS];
  uint32_t m_dwSpeakerDelays[EVENT_SPEAKER_SLOTS] = {UINT32_MAX, UINT32_MAX, UINT32_MAX, UINT32_MAX};
  bool m_bClosing = false;
  uint32_t m_dwStartTime = UINT32_MAX;  // none yet

 private:
  // The event's number ("01" .. "06") for the mission, or null.
  static const char* EventNumber(int32_t nMission);
};

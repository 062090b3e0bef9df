// What the campaign dialogs that stand on the campaign map may ask of it. The map screen's
// folder lies above the dialogs', so they hold it through this interface.
#pragma once

class CCampaignData;

class CWorldModeInterface {
 public:
  virtual ~CWorldModeInterface() = default;

  // The campaign played on the map; null without one.
  virtual CCampaignData* GetCampaignData() const = 0;
};

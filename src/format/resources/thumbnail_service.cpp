#include "format/resources/thumbnail_service.h"

namespace gvf {
namespace {

const ThumbnailService* current = nullptr;

}  // namespace

const ThumbnailService* GetThumbnailService() { return current; }

StThumbnailService::StThumbnailService(const ThumbnailService& service) : previous_(current) {
  current = &service;
}

StThumbnailService::~StThumbnailService() { current = previous_; }

}  // namespace gvf

/*
 * Draws the picture with an SDL renderer, in two scaling passes. The changed part goes into a
 * streaming texture, which is enlarged by a whole factor into a second texture and from there
 * drawn smoothly into the viewport. Both textures are kept from one call to the next and remade
 * when their size no longer fits.
 */
#include "platform/sdl/presenter.h"

namespace kv {
namespace {

class TexturePresenter final : public Presenter {
 public:
  explicit TexturePresenter(SDL_Renderer* renderer) : renderer_(renderer) {}
  TexturePresenter(const TexturePresenter&) = delete;
  // The textures go with their renderer.
  ~TexturePresenter() override { SDL_DestroyRenderer(renderer_); }

  void Show(const Picture& picture, const SDL_Rect& changed, const SDL_Rect& viewport) override {
    Fit(picture_, SDL_TEXTUREACCESS_STREAMING, picture.width, picture.height);
    SDL_UpdateTexture(picture_, &changed, &picture.pixels[changed.y * picture.width + changed.x],
                      picture.width * sizeof(std::uint32_t));

    // First by whole pixels to at least the size that is wanted, then smoothly down to it.
    const int factor = (viewport.w + picture.width - 1) / picture.width;
    // The factor is the ratio of the widths, rounded up: 800 pixels shown on 1200 give (1200 +
    // 799) / 800 = 2, so the picture grows to 1600 and then shrinks to 1200.
    Fit(enlarged_, SDL_TEXTUREACCESS_TARGET, picture.width * factor, picture.height * factor);
    SDL_Texture* shown = picture_;
    // Without a texture to enlarge into, the picture itself is stretched smoothly to the viewport.
    if (enlarged_ != nullptr && SDL_SetRenderTarget(renderer_, enlarged_) == 0) {
      Copy(picture_, SDL_ScaleModeNearest, nullptr);
      // The clear and the final copy must go to the window again, not into the enlarged texture.
      SDL_SetRenderTarget(renderer_, nullptr);
      shown = enlarged_;
    }
    SDL_RenderClear(renderer_);
    Copy(shown, SDL_ScaleModeLinear, &viewport);
    SDL_RenderPresent(renderer_);
  }

 private:
  // A remade texture holds nothing of the old one, so a picture of a new size has to come with all
  // of it marked as changed. If creation fails the member becomes null, and the next call tries
  // again.
  void Fit(SDL_Texture*& texture, SDL_TextureAccess access, int width, int height) {
    if (texture != nullptr) {
      SDL_Point size{};
      SDL_QueryTexture(texture, nullptr, nullptr, &size.x, &size.y);
      if (size.x == width && size.y == height) return;
      SDL_DestroyTexture(texture);
    }
    texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, access, width, height);
  }

  void Copy(SDL_Texture* texture, SDL_ScaleMode mode, const SDL_Rect* target) {
    SDL_SetTextureScaleMode(texture, mode);
    SDL_RenderCopy(renderer_, texture, nullptr, target);
  }

  SDL_Renderer* renderer_;
  SDL_Texture* picture_ = nullptr;
  SDL_Texture* enlarged_ = nullptr;
};

}  // namespace

std::unique_ptr<Presenter> MakeTexturePresenter(SDL_Window* window) {
  SDL_Renderer* const renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  return renderer != nullptr ? std::make_unique<TexturePresenter>(renderer) : nullptr;
}

}  // namespace kv

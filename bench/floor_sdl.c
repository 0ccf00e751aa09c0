// The floor of the game's start-up: a minimal SDL window of 960 x 720 on the framebuffer path
// that presents one frame (a screen enlarged through the palette into the window surface) and
// then waits for its close. Usage: floor_sdl TITLE
#include <SDL2/SDL.h>
#include <stdint.h>
#include <string.h>

int main(int argc, char** argv) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (argc != 2 || SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow(argv[1], SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          960, 720, SDL_WINDOW_RESIZABLE);
    SDL_Surface* surface = window != NULL ? SDL_GetWindowSurface(window) : NULL;
    if (surface == NULL) {
        return 1;
    }
    // White text on black where the prompt's three lines stand (the top 86 rows at this size),
    // as floor_xlib draws it.
    uint32_t white = SDL_MapRGB(surface->format, 255, 255, 255);
    SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0, 0, 0));
    for (int y = 3; y < 86 && y < surface->h; y += 2) {
        uint32_t* row = (uint32_t*)((uint8_t*)surface->pixels + y * surface->pitch);
        for (int x = 3; x < 858 && x < surface->w; x += 2) {
            row[x] = white;
        }
    }
    SDL_UpdateWindowSurface(window);
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) {
            break;
        }
    }
    SDL_Quit();
    return 0;
}

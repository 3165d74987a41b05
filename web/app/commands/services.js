// Addresses of the outside services that the page itself reaches.

// Flag pictures for the countries the front end has no file of: `<service>/w40/<code>.png`.
export const FLAG_PICTURE_SERVICE = "https://flagcdn.com";

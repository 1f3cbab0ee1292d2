// Runs before main(): the page's address can point the game at the maker's services. "?services" alone
// asks the page's own origin (gate, settings, CDN and catalogue beside the page: no cross-origin rules),
// "?services=ADDRESS" another server, which must then answer with CORS headers. "&demo" plays the ads
// demo; "&shots=hold" makes each of its shots wait for the page (the browser test takes its pictures);
// "&now=" and "&log=" are the command line's --now and --log-level.
(function () {
  var query = new URLSearchParams(location.search);
  Module.arguments = Module.arguments || [];
  if (query.has('services')) Module.arguments.push('--services', query.get('services') || location.origin);
  if (query.has('demo')) Module.arguments.push('--demo');
  if (query.get('shots') === 'hold') Module.mahjongHoldShots = true;
  // As on the desktop's command line: the local clock's start (YYYY-MM-DDTHH:MM) and the log's level.
  if (query.get('now')) Module.arguments.push('--now', query.get('now'));
  if (query.get('log')) Module.arguments.push('--log-level', query.get('log'));
})();

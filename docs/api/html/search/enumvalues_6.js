var searchData=
[
  ['versioncheckerror_0',['VersionCheckError',['../classOrvane_1_1Motion_1_1System.html#a72cf584ff36bd6fe6351defeb9e3a386ab7ab50dc6b64f7290148983b0841f13e',1,'Orvane::Motion::System']]]
];
